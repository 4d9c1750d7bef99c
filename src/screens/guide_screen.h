#pragma once

#include <QWidget>

namespace hl {

/// The user guide.
class GuideScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideScreen)

public:
    explicit GuideScreen(QWidget* parent = nullptr);
};

} // namespace hl
