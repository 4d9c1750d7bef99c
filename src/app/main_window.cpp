#include "app/main_window.h"

#include "app/root_navigator.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>

namespace hl {

MainWindow::MainWindow(RootNavigator* navigator, QWidget* parent)
    : QMainWindow(parent)
    , m_navigator(navigator)
{
    setWindowTitle(QStringLiteral("Horalume"));
    setMinimumSize(kMinimumSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(kStartColor));
    setPalette(pal);
    setAutoFillBackground(true);
    setCentralWidget(navigator);

    auto* quit = new QAction(tr("Quit Horalume"), this);
    quit->setShortcut(QKeySequence::Quit);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit);
    addAction(quit);
#ifdef Q_OS_MACOS
    // On macOS the Quit role moves this entry into the standard application menu.
    menuBar()->addMenu(tr("File"))->addAction(quit);
#endif
}

void MainWindow::placeInitially()
{
    QSize size = kInitialSize;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        // Leave room for the frame the window manager adds around the inner size.
        const QSize room = area.size() - QSize(16, 48);
        size = size.boundedTo(room).expandedTo(kMinimumSize);
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        return;
    }
    resize(size);
}

} // namespace hl
