#pragma once

#include "screens/navigation.h"

#include <QWidget>

class QPushButton;

namespace hl {

/// The settings screen; its user-guide row leads to the guide.
class SettingsScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsScreen)

public:
    SettingsScreen(Navigation nav, const QString& guideLabel, QWidget* parent = nullptr);

    QPushButton* guideRow() const { return m_guide; }

private:
    Navigation m_nav;
    QPushButton* m_guide = nullptr;
};

} // namespace hl
