#pragma once

#include <QMainWindow>

class QAction;
class QMenu;

namespace hl {

class RootNavigator;
class Translator;

/// The one window, titled with the product name, 760 x 900 centred, at least 380 x 480, no upper bound.
class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(RootNavigator* navigator, QWidget* parent = nullptr);

    RootNavigator* navigator() const { return m_navigator; }
    /// Names the window's actions in the language of `tr`.
    void setTexts(const Translator& tr);

    static constexpr QSize kInitialSize{760, 900};
    static constexpr QSize kMinimumSize{380, 480};
    /// What the window shows before the interface has painted its theme.
    static constexpr QRgb kStartColor = 0x0b0b0f;

    /// Puts the window at its initial size in the middle of its screen's available area, shrinking it only
    /// when that area is smaller (a 768-pixel laptop panel) so the title bar never starts off-screen.
    void placeInitially();

private:
    RootNavigator* m_navigator;
    QAction* m_quit = nullptr;
    QMenu* m_fileMenu = nullptr;
};

} // namespace hl
