#include "app/application.h"

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "screens/guide_screen.h"
#include "screens/main_screen.h"
#include "screens/settings_screen.h"
#include "settings/themes.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <exception>

namespace hl {

namespace {

// The interface keeps no log: Qt's own chatter is dropped, and only a fatal message reaches standard error,
// as the one report line of a failed run.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::fprintf(stderr, "horalume: %s\n", qPrintable(message));
}

QWidget* buildScreen(AppContext&, Screen screen, const Navigation& nav)
{
    switch (screen) {
    case Screen::Main: return new MainScreen(nav);
    case Screen::Settings: return new SettingsScreen(nav, QStringLiteral("User guide"));
    case Screen::Guide: return new GuideScreen;
    }
    return new MainScreen(nav);
}

QString screenTitle(Screen screen)
{
    return screen == Screen::Guide ? QStringLiteral("User guide") : QStringLiteral("Settings");
}

} // namespace

std::unique_ptr<AppContext> createAppContext()
{
    auto context = std::make_unique<AppContext>();
    context->clock = std::make_unique<SystemClock>();
    context->ticker = std::make_unique<SecondTicker>(*context->clock);
    context->urlOpener = std::make_unique<UrlOpener>();
    return context;
}

std::unique_ptr<MainWindow> createMainWindow(AppContext& context)
{
    auto* navigator = new RootNavigator(
        [&context](Screen s, const Navigation& nav) { return buildScreen(context, s, nav); }, screenTitle);
    navigator->setThemePalette(getThemePalette(u"volcanic"));
    return std::make_unique<MainWindow>(navigator);
}

int runApplication(int argc, char** argv)
{
    qInstallMessageHandler(quietMessageHandler);
    try {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Horalume"));
        QApplication::setOrganizationName(QStringLiteral("Horalume"));
        QApplication::setApplicationDisplayName(QStringLiteral("Horalume"));
        QGuiApplication::setDesktopFileName(QStringLiteral("horalume"));
        QIcon icon;
        for (const char* file : {":/icons/32x32.png", ":/icons/128x128.png", ":/icons/128x128@2x.png"})
            icon.addFile(QString::fromLatin1(file));
        QApplication::setWindowIcon(icon);

        auto context = createAppContext();
        auto window = createMainWindow(*context);
        window->placeInitially();
        window->show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "horalume: start-up failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "horalume: start-up failed\n");
    }
    return kStartupFailureStatus;
}

} // namespace hl
