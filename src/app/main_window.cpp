#include "app/main_window.h"

#include "app/root_navigator.h"
#include "i18n/catalogue.h"

#include "build_info.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>

namespace hl {

MainWindow::MainWindow(RootNavigator* navigator, QWidget* parent)
    : QMainWindow(parent)
    , m_navigator(navigator)
{
    setWindowTitle(QString::fromUtf8(build::kProductName));
    setMinimumSize(kMinimumSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(kStartColor));
    setPalette(pal);
    setAutoFillBackground(true);
    setCentralWidget(navigator);

    m_quit = new QAction(this);
    m_quit->setShortcut(QKeySequence::Quit);
    m_quit->setShortcutContext(Qt::ApplicationShortcut);
    m_quit->setMenuRole(QAction::QuitRole);
    connect(m_quit, &QAction::triggered, qApp, &QApplication::quit);
    addAction(m_quit);
#ifdef Q_OS_MACOS
    // On macOS the Quit role moves this entry into the standard application menu.
    m_fileMenu = menuBar()->addMenu(QString());
    m_fileMenu->addAction(m_quit);
#endif
    setTexts(Translator(u"en"));
}

void MainWindow::setTexts(const Translator& tr)
{
    m_quit->setText(tr.t(u"desktop.quit", {{QStringLiteral("name"), QString::fromUtf8(build::kProductName)}}));
    if (m_fileMenu) m_fileMenu->setTitle(tr.t(u"desktop.fileMenu"));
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
