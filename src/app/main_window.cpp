#include "app/main_window.h"

#include "app/root_navigator.h"
#include "i18n/catalogue.h"
#include "platform/clock.h"
#include "platform/key_value_storage.h"

#include "build_info.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace hl {

QString windowPlaceToJson(const WindowPlace& place)
{
    QJsonObject o{{QStringLiteral("x"), place.rect.x()},
                  {QStringLiteral("y"), place.rect.y()},
                  {QStringLiteral("w"), place.rect.width()},
                  {QStringLiteral("h"), place.rect.height()}};
    if (place.maximized) o.insert(QStringLiteral("maximized"), true);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<WindowPlace> windowPlaceFromJson(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    int values[4] = {};
    const char* const names[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue v = o.value(QLatin1String(names[i]));
        // Whole pixels well within an int; a hand edit with anything else counts as no stored place.
        if (!v.isDouble()) return std::nullopt;
        const double d = v.toDouble();
        if (d != std::trunc(d) || std::abs(d) > 1e6) return std::nullopt;
        values[i] = static_cast<int>(d);
    }
    const WindowPlace place{.rect = QRect(values[0], values[1], values[2], values[3]),
                            .maximized = o.value(QStringLiteral("maximized")).toBool()};
    if (place.rect.width() < MainWindow::kMinimumSize.width() ||
        place.rect.height() < MainWindow::kMinimumSize.height())
        return std::nullopt;
    return place;
}

bool fitsOnAScreen(const QRect& rect, const QList<QRect>& areas)
{
    return std::any_of(areas.begin(), areas.end(),
                       [&rect](const QRect& area) { return area.contains(rect); });
}

MainWindow::MainWindow(RootNavigator* navigator, KeyValueStorage* storage, const Clock* clock,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_navigator(navigator)
    , m_storage(clock ? storage : nullptr)
    , m_saveTimer(clock && storage ? clock->createTimer() : nullptr)
{
    setWindowTitle(QString::fromUtf8(build::kProductName));
    setMinimumSize(kMinimumSize);
    // The theme in force is the application palette, so the window shows its `bg` from the first frame.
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
    if (m_storage) connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::saveGeometryNow);
}

MainWindow::~MainWindow() = default;

void MainWindow::setTexts(const Translator& tr)
{
    m_quit->setText(
        tr.t(u"desktop.quit", {{QStringLiteral("name"), QString::fromUtf8(build::kProductName)}}));
    if (m_fileMenu) m_fileMenu->setTitle(tr.t(u"desktop.fileMenu"));
}

void MainWindow::placeInitially()
{
    if (m_storage) {
        if (const std::optional<QString> stored = m_storage->get(QString::fromLatin1(kGeometryKey))) {
            QList<QRect> areas;
            for (const QScreen* s : QGuiApplication::screens())
                areas << s->availableGeometry();
            // A place on a screen that has since gone, or grown too small, would open the window out of
            // reach.
            const std::optional<WindowPlace> place = windowPlaceFromJson(*stored);
            if (place && fitsOnAScreen(place->rect, areas)) {
                setGeometry(place->rect);
                if (place->maximized) setWindowState(windowState() | Qt::WindowMaximized);
                m_savedPlace = windowPlaceToJson(*place);
                return;
            }
        }
    }
    QSize size = kInitialSize;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        // Leave room for the frame the window manager adds around the inner size.
        const QSize room = area.size() - QSize(16, 48);
        size = size.boundedTo(room).expandedTo(kMinimumSize);
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        resize(size);
    }
    // A place the program chose is no choice of the user's: it is written only once the user moves away
    // from it, so a start and quit without a stored place leave the settings file alone. It is kept as the
    // frame's corner, which stays where it was put when the window's frame appears around the inside.
    m_chosenPlace = QRect(pos(), this->size());
}

void MainWindow::bringToFront()
{
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

WindowPlace MainWindow::currentPlace() const
{
    // While maximised or minimised the rectangle to come back to is the normal one.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    return {.rect = normal ? geometry() : normalGeometry(), .maximized = isMaximized()};
}

void MainWindow::saveGeometryNow()
{
    if (m_saveTimer) m_saveTimer->stop();
    if (!m_storage) return;
    const WindowPlace place = currentPlace();
    if (!place.rect.isValid()) return;
    if (m_chosenPlace && !place.maximized && QRect(pos(), size()) == *m_chosenPlace) return;
    const QString text = windowPlaceToJson(place);
    if (text == m_savedPlace) return;
    m_storage->set(QString::fromLatin1(kGeometryKey), text);
    m_savedPlace = text;
    m_chosenPlace.reset();
}

void MainWindow::scheduleSave()
{
    // Moves and resizes before the window is shown are its own placement, not the user's.
    if (!m_saveTimer || !isVisible()) return;
    m_saveTimer->start(kSaveDelayMs, [this] { saveGeometryNow(); });
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    scheduleSave();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    scheduleSave();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    saveGeometryNow();
    QMainWindow::closeEvent(event);
}

} // namespace hl
