#pragma once

#include "app/navigation.h"

#include <QWidget>

class QToolButton;

namespace hl {

/// The screen with the dial, under a 44 px top bar whose "⚙" opens the settings.
class MainScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainScreen)

public:
    explicit MainScreen(Navigation nav, QWidget* parent = nullptr);

    QToolButton* settingsButton() const { return m_settings; }

    static constexpr int kTopBarHeight = 44;

private:
    Navigation m_nav;
    QToolButton* m_settings = nullptr;
};

} // namespace hl
