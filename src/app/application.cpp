#include "app/application.h"

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "screens/guide_screen.h"
#include "screens/main_screen.h"
#include "screens/settings_screen.h"
#include "i18n/catalogue.h"
#include "i18n/language_detection.h"
#include "platform/qsettings_storage.h"
#include "theme/themes.h"

#include "build_info.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace hl {

namespace {

// The interface keeps no log: Qt's own chatter is dropped, and only a fatal message reaches standard error,
// as the one report line of a failed run.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::fprintf(stderr, "horalume: %s\n", qPrintable(message));
}

QWidget* buildScreen(AppContext& context, Screen screen, const Navigation& nav)
{
    switch (screen) {
    case Screen::Main:
        return new MainScreen(context.services(), nav);
    case Screen::Settings:
        return new SettingsScreen(context.services(), nav);
    case Screen::Guide:
        return new GuideScreen(context.services());
    }
    return new MainScreen(context.services(), nav);
}

} // namespace

std::unique_ptr<AppContext> createAppContext(std::unique_ptr<KeyValueStorage> storage)
{
    auto context = std::make_unique<AppContext>();
    context->clock = std::make_unique<SystemClock>();
    context->ticker = std::make_unique<SecondTicker>(*context->clock);
    context->urlOpener = std::make_unique<UrlOpener>();
    context->share = std::make_unique<ClipboardShare>();
    context->storage = storage ? std::move(storage) : std::make_unique<QSettingsStorage>();
    // The machine's language first, then the store with its defaults. The stored settings are read here,
    // before any window exists: local storage answers at once, so the first frame shows the user's choices
    // and no action can come before the load and be overwritten by it.
    context->language = std::make_unique<LanguageContext>(detectSystemLanguage(), context->storage.get());
    context->notificationService = createNotificationService(*context->clock);
    LanguageContext* language = context->language.get();
    context->notifications = std::make_unique<NotificationLayer>(
        *context->notificationService, *context->clock, [language] { return language->translator(); });
    context->store =
        std::make_unique<SettingsStore>(*context->storage, *context->clock, *context->notifications);
    context->store->loadPersistedSettings();
    context->language->loadPreference();
    // Every text falls back to English, so a build without its English catalogue cannot show a usable window.
    if (catalogue(u"en").isEmpty()) throw std::runtime_error("the built-in English texts are missing");
    return context;
}

std::unique_ptr<MainWindow> createMainWindow(AppContext& context)
{
    auto* navigator = new RootNavigator(
        [&context](Screen s, const Navigation& nav) { return buildScreen(context, s, nav); },
        [&context](const QString& key) { return context.language->t(key); });
    SettingsStore& store = *context.store;
    navigator->setThemePalette(getThemePalette(store.settings().themeKey));
    QObject::connect(&store, &SettingsStore::changed, navigator, [navigator, &store](SettingsFields fields) {
        if (fields.testFlag(SettingsField::Theme))
            navigator->setThemePalette(getThemePalette(store.settings().themeKey));
    });
    QObject::connect(context.language.get(), &LanguageContext::languageChanged, navigator,
                     &RootNavigator::refreshTexts);
    auto window = std::make_unique<MainWindow>(navigator);
    MainWindow* w = window.get();
    const auto retext = [w, &context] { w->setTexts(context.language->translator()); };
    retext();
    QObject::connect(context.language.get(), &LanguageContext::languageChanged, w, retext);
    return window;
}

int guardStartup(const std::function<int()>& startUp)
{
    try {
        return startUp();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "horalume: start-up failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "horalume: start-up failed\n");
    }
    return kStartupFailureStatus;
}

int runApplication(int argc, char** argv)
{
    qInstallMessageHandler(quietMessageHandler);
    return guardStartup([&] {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QString::fromUtf8(build::kProductName));
        QApplication::setOrganizationName(QString::fromUtf8(build::kProductName));
        QApplication::setApplicationDisplayName(QString::fromUtf8(build::kProductName));
        QApplication::setApplicationVersion(QString::fromUtf8(build::kVersion));
        QGuiApplication::setDesktopFileName(QString::fromUtf8(build::kAppId));
        QIcon icon;
        for (const char* file : {":/icons/32x32.png", ":/icons/128x128.png", ":/icons/128x128@2x.png"})
            icon.addFile(QString::fromLatin1(file));
        QApplication::setWindowIcon(icon);

        auto context = createAppContext();
        auto window = createMainWindow(*context);
        window->placeInitially();
        window->show();
        return QApplication::exec();
    });
}

} // namespace hl
