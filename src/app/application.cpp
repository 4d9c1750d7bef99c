#include "app/application.h"

#include "agent/agent_link.h"
#include "agent/agent_names.h"
#include "agent/autostart_entry.h"
#include "agent/ring_record.h"
#include "app/app_context.h"
#include "app/desk_mode.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "app/save_failure_notice.h"
#include "i18n/catalogue.h"
#include "i18n/language_detection.h"
#include "platform/freed_memory.h"
#include "platform/qsettings_storage.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#ifdef HORALUME_HAS_DBUS
#include "platform/dbus_session_bus.h"
#endif
#include "screens/guide/guide_screen.h"
#include "screens/main/main_screen.h"
#include "screens/settings/settings_screen.h"
#include "theme/themes.h"
#include "ui/accessible_buttons.h"
#include "ui/app_style.h"
#include "ui/enter_presses_buttons.h"
#include "ui/focus_ring.h"
#include "ui/language_events.h"
#include "ui/theme.h"

#include "build_info.h"

#include <QApplication>
#include <QIcon>
#include <QPaintEvent>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

namespace hl {

namespace {

// The interface keeps no log: Qt's own chatter is dropped, and only a fatal message reaches standard error,
// as the one report line of a failed run.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::fprintf(stderr, "horalume: %s\n", qPrintable(message));
}

// The longest the notification service waits for the first frame.
constexpr qint64 kNotificationStartLimitMs = 2000;
// How long after the first frame it starts.
constexpr qint64 kStartAfterFirstFrameMs = 250;

QIcon appIcon()
{
    QIcon icon;
    for (const char* file : {":/icons/32x32.png", ":/icons/128x128.png", ":/icons/128x128@2x.png"})
        icon.addFile(QString::fromLatin1(file));
    return icon;
}

// Calls `done` once, on the turn of the event loop after the window's first paint, when that frame has
// reached the screen.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget& window, std::function<void()> done)
        : m_done(std::move(done))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, m_done, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_done;
};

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

DeferredNotificationService::DeferredNotificationService(Factory factory)
    : m_factory(std::move(factory))
{
}

DeferredNotificationService::~DeferredNotificationService() = default;

void DeferredNotificationService::start()
{
    if (m_service) return;
    m_service = m_factory();
    // A waiting call's answer may come at once and make a new call; that one joins the end of the queue, so
    // the service still sees every call in the order it was made.
    m_passingOn = true;
    for (std::size_t i = 0; i < m_waiting.size(); ++i)
        std::exchange(m_waiting[i], nullptr)(*m_service);
    m_waiting.clear();
    m_passingOn = false;
}

void DeferredNotificationService::call(std::function<void(NotificationService&)> operation)
{
    if (m_service && !m_passingOn)
        operation(*m_service);
    else
        m_waiting.push_back(std::move(operation));
}

void DeferredNotificationService::getNotificationPermission(PermissionDone done)
{
    call([done = std::move(done)](NotificationService& s) { s.getNotificationPermission(done); });
}

void DeferredNotificationService::requestNotificationPermission(PermissionDone done)
{
    call([done = std::move(done)](NotificationService& s) { s.requestNotificationPermission(done); });
}

void DeferredNotificationService::scheduleNotification(const NotificationContent& content,
                                                       const NotificationTrigger& trigger, ScheduleDone done)
{
    call([content, trigger, done = std::move(done)](NotificationService& s) {
        s.scheduleNotification(content, trigger, done);
    });
}

void DeferredNotificationService::cancelNotification(const QString& id, Done done)
{
    call([id, done = std::move(done)](NotificationService& s) { s.cancelNotification(id, done); });
}

void DeferredNotificationService::cancelAllNotifications(Done done)
{
    call([done = std::move(done)](NotificationService& s) { s.cancelAllNotifications(done); });
}

void startNotifications(AppContext& context)
{
    if (auto* deferred = dynamic_cast<DeferredNotificationService*>(context.notificationService.get()))
        deferred->start();
}

std::unique_ptr<AppContext> createAppContext(std::unique_ptr<KeyValueStorage> storage,
                                             NotificationStart notificationStart, NotificationEvents events)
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
    // The stored language before anything asks for a text: the reminders' notifications are worded when the
    // settings load, and only the catalogues of the language in effect and English are read at start.
    context->language->loadPreference();
    if (notificationStart == NotificationStart::Deferred) {
        const Clock* clock = context->clock.get();
        context->notificationService = std::make_unique<DeferredNotificationService>(
            [clock, events] { return createNotificationService(*clock, events); });
    } else {
        context->notificationService = createNotificationService(*context->clock, std::move(events));
    }
    LanguageContext* language = context->language.get();
    context->notifications = std::make_unique<NotificationLayer>(
        *context->notificationService, *context->clock, [language] { return language->translator(); });
    context->store =
        std::make_unique<SettingsStore>(*context->storage, *context->clock, *context->notifications);
    context->store->loadPersistedSettings();
    // Every text falls back to English, so a build without its English catalogue cannot show a usable window.
    if (catalogue(u"en").isEmpty()) throw std::runtime_error("the built-in English texts are missing");
    return context;
}

std::unique_ptr<MainWindow> createMainWindow(AppContext& context)
{
    // The theme is in force before the first screen is made, so nothing is drawn twice.
    Theme::apply(getThemePalette(context.store->settings().themeKey));
    auto* navigator = new RootNavigator(
        [&context](Screen s, const Navigation& nav) { return buildScreen(context, s, nav); },
        [&context](const QString& key) { return context.language->t(key); });
    auto window = std::make_unique<MainWindow>(navigator, context.storage.get(), context.clock.get());
    MainWindow* w = window.get();
    new SaveFailureNotice(*context.store, *context.language, navigator);
    followStoreTheme(*context.store, w);
    followLanguage(*context.language, w);
    const auto retext = [w, &context] { w->setTexts(context.language->translator()); };
    retext();
    QObject::connect(context.language.get(), &LanguageContext::languageChanged, w, retext);
    return window;
}

void openCalendarOn(MainWindow& window, QDate day)
{
    window.bringToFront();
    RootNavigator* navigator = window.navigator();
    if (navigator->current() != Screen::Main) navigator->navigate(Screen::Main);
    if (auto* main = qobject_cast<MainScreen*>(navigator->currentWidget())) main->openCalendar(day);
}

namespace {

const QString kCalendarOption = QStringLiteral("--calendar");
const QString kCalendarRequest = QStringLiteral("calendar ");

std::optional<QDate> isoDay(const QString& text)
{
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid() || text.size() != 10) return std::nullopt;
    return day;
}

} // namespace

std::optional<QDate> calendarDayArgument(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(kCalendarOption);
    if (at < 1 || at + 1 >= arguments.size()) return std::nullopt;
    return isoDay(arguments.at(at + 1));
}

QString calendarRequest(QDate day)
{
    return kCalendarRequest + day.toString(Qt::ISODate);
}

std::optional<QDate> calendarRequestDay(const QString& request)
{
    if (!request.startsWith(kCalendarRequest)) return std::nullopt;
    return isoDay(request.mid(kCalendarRequest.size()));
}

void connectReminderAgent(ReminderAgentLink& link, NotificationLayer& layer, SettingsStore& store)
{
    const auto wanted = [&store] {
        const Settings& s = store.settings();
        return s.remindersWhenClosed && hasNotifyingReminders(s.reminders);
    };
    QObject::connect(&link, &ReminderAgentLink::runningChanged, &store, [&layer, &store](bool running) {
        layer.setRemindersRungElsewhere(running);
        layer.rescheduleNotifications(store.settings().reminders);
    });
    QObject::connect(&store, &SettingsStore::changed, &link, [&link, wanted](SettingsFields fields) {
        if (fields & (SettingsField::Reminders | SettingsField::RemindersWhenClosed)) link.sync(wanted());
    });
    if (link.isRunning() != layer.areRemindersRungElsewhere()) {
        layer.setRemindersRungElsewhere(link.isRunning());
        layer.rescheduleNotifications(store.settings().reminders);
    }
    link.sync(wanted());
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

std::optional<QString> infoText(const QStringList& arguments)
{
    const QString name = QString::fromUtf8(build::kProductName);
    const QString program = QString::fromUtf8(build::kAppId);
    for (const QString& a : arguments.mid(1)) {
        if (a == u"--version" || a == u"-v")
            return QStringLiteral("%1 %2\n").arg(name, QString::fromUtf8(build::kVersion));
        if (a == u"--help" || a == u"-h")
            return QStringLiteral("Usage: %1 [--version | --help | --calendar YYYY-MM-DD]\n"
                                  "%2\n"
                                  "\n"
                                  "  -v, --version   print the name and version, then exit\n"
                                  "  -h, --help      print this help, then exit\n"
                                  "  --calendar DAY  open the calendar on that day, as clicking a reminder does\n"
                                  "\n"
                                  "Starting %1 while it runs brings its window to the front.\n"
                                  "Reminders ring also while the window is closed, through %1-reminders.\n"
                                  "The command line tool is %1-cli (see %1-cli --help).\n")
                .arg(program, QString::fromUtf8(build::kDescription));
    }
    return std::nullopt;
}

int runApplication(int argc, char** argv)
{
    qInstallMessageHandler(quietMessageHandler);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Answered before Qt starts, so they work without a display.
    if (const std::optional<QString> text = infoText(arguments)) {
        // Output that cannot be written (a full disk) is a failed run, not a quiet success.
        if (std::fputs(text->toLocal8Bit().constData(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "horalume: cannot write to standard output: %s\n", std::strerror(errno));
            return 1;
        }
        return 0;
    }
    return guardStartup([&] {
        keepLargeBlocksApart();
        QApplication app(argc, argv);
        // A logout or `kill` ends the run through Quit, so the window's place is saved as with Ctrl+Q.
        quitOnTerminationSignals();
        QApplication::setApplicationName(QString::fromUtf8(build::kProductName));
        QApplication::setOrganizationName(QString::fromUtf8(build::kProductName));
        QApplication::setApplicationDisplayName(QString::fromUtf8(build::kProductName));
        QApplication::setApplicationVersion(QString::fromUtf8(build::kVersion));
        QGuiApplication::setDesktopFileName(QString::fromUtf8(build::kAppId));
        installAppStyle(app);
        letEnterPressButtons(app);
        letAssistiveToolsClickButtons();
        trackInputModality(app);
        // A second instance would ring every reminder twice: it only asks the running one to come forward
        // (and open its calendar, when a reminder's notification started it), before it reads a setting or
        // registers a notification.
        const std::optional<QDate> calendarDay = calendarDayArgument(arguments);
        SingleInstance instance(singleInstanceName());
        if (instance.claim(calendarDay ? calendarRequest(*calendarDay)
                                       : QString::fromLatin1(SingleInstance::kRaiseMessage)) ==
            SingleInstance::Role::Secondary)
            return 0;

        // The window's own rings are noted where the reminder agent looks, so that it never rings them again
        // as missed.
        RingRecord ringRecord(RingRecord::defaultPath());
        const Clock* clock = nullptr;
        MainWindow* shown = nullptr;
        std::unique_ptr<DeskMode> desk;
        NotificationEvents events{.rang =
                                      [&ringRecord, &clock](const QString& tag, qint64 dueMs) {
                                          if (clock) ringRecord.noteRung(tag, dueMs, clock->epochMs());
                                      },
                                  .openRequested =
                                      [&shown, &desk](QDate day) {
                                          if (desk) desk->leave();
                                          if (shown) openCalendarOn(*shown, day);
                                      }};
        auto context = createAppContext(nullptr, NotificationStart::Deferred, std::move(events));
        clock = context->clock.get();
        auto window = createMainWindow(*context);
        shown = window.get();
        // Made after the window and so gone before it: the desk dial is the window's.
        desk = std::make_unique<DeskMode>(*context, *window);
        QObject::connect(&instance, &SingleInstance::raiseRequested, desk.get(), &DeskMode::bringToFront);
        QObject::connect(&instance, &SingleInstance::requested, window.get(),
                         [&window, &desk](const QString& request) {
                             if (const std::optional<QDate> day = calendarRequestDay(request)) {
                                 desk->leave();
                                 openCalendarOn(*window, *day);
                             }
                         });
        window->placeInitially();
        // Horalume opens as it was left: the full window, or the dial alone on the desktop.
        if (calendarDay) {
            window->show();
            openCalendarOn(*window, *calendarDay);
        } else {
            desk->showAtStart();
        }
#ifdef HORALUME_HAS_DBUS
        std::unique_ptr<ReminderAgentLink> agentLink;
#endif
        // Connecting to the session bus is no part of the first frame: the notification service is made
        // a moment after it, or after a while at the latest should the window not be painted (started
        // hidden). The moment lets the X server and the compositor put the frame on the screen before the
        // bus connection (which may have to start a bus) and the icon's decoding take a core of a small
        // machine; calls made meanwhile wait, in order.
        const std::unique_ptr<Timer> fallback = context->clock->createTimer();
        bool started = false;
        const auto start = [&] {
            fallback->stop();
            if (std::exchange(started, true)) return;
            // Decoding the icon's pictures is no part of the first frame either; the window manager takes
            // the icon when it is set.
            QApplication::setWindowIcon(appIcon());
            startNotifications(*context);
#ifdef HORALUME_HAS_DBUS
            agentLink = std::make_unique<ReminderAgentLink>(
                DbusSessionBus::session(), *context->clock,
                agent::findProgram(QString::fromLatin1(agent::kProgram)), AutostartEntry::defaultPath());
            connectReminderAgent(*agentLink, *context->notifications, *context->store);
#endif
        };
        fallback->start(kNotificationStartLimitMs, start);
        FirstFrameWatch watch(*desk->shownWindow(), [&] {
            if (!started) fallback->start(kStartAfterFirstFrameMs, start);
        });
        const int status = QApplication::exec();
        // The desk gives the dial back while the window that owns it is still there.
        desk.reset();
        return status;
    });
}

} // namespace hl
