#include "screens/main/main_screen.h"

#include "calendar/church_seasons.h"
#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "i18n/language_context.h"
#include "platform/clock.h"
#include "screens/calendar/calendar_dialog.h"
#include "screens/main/adjust_mode.h"
#include "screens/main/appearance_panel.h"
#include "screens/main/dock.h"
#include "screens/main/view_zoom.h"
#include "screens/timer/prayer_timer.h"
#include "ui/button.h"
#include "ui/card.h"
#include "ui/column.h"
#include "ui/dial_widget.h"
#include "ui/focus_ring.h"
#include "ui/gesture_area.h"
#include "ui/glyph_button.h"
#include "ui/modal_overlay.h"
#include "ui/text.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

using namespace metrics;

/// The strip along the bottom edge that brings the dock in: invisible, but pressable and reachable by Tab.
class RevealStrip final : public QAbstractButton {
public:
    explicit RevealStrip(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!showsFocusRing(this)) return;
        QPainter p(this);
        paintFocusRing(p, rect(), kRadiusToggle);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The dock comes in on the press itself, as a finger expects.
        QAbstractButton::mousePressEvent(e);
        click();
    }
};

/// What the keyboard's highlight names: the part as its sheet is titled.
QString partName(const Translator& tr, const PickRecord& pick, QDate shown, const CalendarChoices& calendar)
{
    switch (pick.kind) {
    case PickKind::Face:
        return tr.t(u"desktop.dialCentre");
    case PickKind::Season: {
        QString name = tr.t(QStringLiteral("season.") + pick.season);
        if (calendar.seasonRing == SeasonRing::Church)
            for (const ChurchSeason& s : churchSeasonsInYear(shown.year(), calendar.tradition))
                if (s.key == pick.season) name = tr.t(s.nameKey);
        return tr.t(calendar.seasonRing == SeasonRing::Church ? u"sheet.churchSeasonTitle"
                                                              : u"sheet.seasonTitle") +
               QStringLiteral(": ") + name;
    }
    case PickKind::Month:
        return tr.t(u"sheet.monthTitle");
    case PickKind::Date:
        return tr.t(u"sheet.dateTitle");
    case PickKind::Week:
        return tr.t(u"sheet.weekTitle");
    case PickKind::Prayer:
        return tr.t(u"sheet.prayerTitle");
    case PickKind::Fest:
        return tr.t(QStringLiteral("fest.%1.name").arg(pick.key));
    }
    return {};
}

constexpr int kBannerTop = 10;
constexpr int kBannerSide = 20;

} // namespace

MainScreen::MainScreen(const ScreenServices& services, Navigation nav, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_nav(std::move(nav))
    , m_midnight(services.clock.createTimer())
{
    // It fills all of itself with the theme's opaque ground, so what lies beneath need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    buildStage();
    buildDock();
    m_adjust = new AdjustMode(services, this, [this] { return dialSize(); });
    connect(m_adjust, &AdjustMode::doneRequested, this, [this] { setAdjusting(false); });
    buildTopBar();

    // The view's zoom from the keyboard, wherever the focus is on this screen.
    const auto shortcut = [this](QKeySequence keys, auto action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::ZoomIn, [this] {
        if (!isAdjusting()) m_zoom->step(+1);
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] {
        if (!isAdjusting()) m_zoom->step(+1);
    });
    shortcut(QKeySequence::ZoomOut, [this] {
        if (!isAdjusting()) m_zoom->step(-1);
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] {
        if (!isAdjusting()) m_zoom->reset();
    });

    applySettings(SettingsField::Face | SettingsField::Layers | SettingsField::ArtXforms |
                  SettingsField::ViewDate | kCalendarFields);
    retranslate();
    connect(&services.store, &SettingsStore::changed, this, &MainScreen::applySettings);
    armMidnight();
}

MainScreen::~MainScreen()
{
    // The dial outlives this body by a little (it is a child) and loses the focus on its way: it must not ask
    // a screen that is half gone what it shows.
    m_dial->setDetailer({});
    m_dial->setDescriber({});
}

void MainScreen::buildTopBar()
{
    m_topBar = new QWidget(this);
    auto* row = new QHBoxLayout(m_topBar);
    row->setContentsMargins(16, 6, 16, 0);
    row->setSpacing(8);
    row->addStretch(1);
    // Made in the order they stand, which is the order Tab visits them.
    m_deskButton = new GlyphButton(QStringLiteral("\u25c9"), {}, m_topBar);
    m_timerButton = new GlyphButton(QStringLiteral("\U0001F54A"), {}, m_topBar);
    m_appearanceButton = new GlyphButton(QStringLiteral("\u25d0"), {}, m_topBar);
    m_settingsButton = new GlyphButton(QStringLiteral("\u2699"), {}, m_topBar);
    m_deskButton->setObjectName(QStringLiteral("deskButton"));
    row->addWidget(m_deskButton, 0, Qt::AlignTop);
    m_timerButton->setObjectName(QStringLiteral("timerButton"));
    m_appearanceButton->setObjectName(QStringLiteral("appearanceButton"));
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    for (GlyphButton* b : {m_timerButton, m_appearanceButton, m_settingsButton})
        row->addWidget(b, 0, Qt::AlignTop);
    connect(m_timerButton, &QAbstractButton::clicked, this, &MainScreen::openPrayerTimer);
    connect(m_appearanceButton, &QAbstractButton::clicked, this, &MainScreen::openAppearance);
    connect(m_settingsButton, &QAbstractButton::clicked, this, [this] { m_nav.navigate(Screen::Settings); });
    connect(m_deskButton, &QAbstractButton::clicked, this, &MainScreen::deskRequested);
}

void MainScreen::buildStage()
{
    m_stage = new GestureArea(m_services.clock, this);
    m_dial = new DialWidget(m_services.ticker, m_services.clock);
    m_dial->setFocusPolicy(Qt::StrongFocus);
    // Nothing but this screen's plain ground lies behind the dial here.
    m_dial->setGround(ThemeColor::Bg);
    m_zoomView = new ZoomView(m_dial);
    m_stage->setChild(m_zoomView);
    m_zoom = std::make_unique<ViewZoom>(m_services.clock, m_zoomView);
    m_stage->setGestures(m_zoom->gestures());
    connect(m_dial, &DialWidget::picked, this, &MainScreen::handlePick);

    // The pill above the stage that says a day other than today is shown.
    m_banner = new Card(
        {.fill = ThemeColor::Red, .fillAlpha = 0x28, .border = ThemeColor::Red, .radius = kRadiusPill}, this);
    auto* row = new QHBoxLayout(m_banner);
    row->setContentsMargins(14, 7, 14, 7);
    row->setSpacing(kGapItems);
    m_bannerLabel = new TextBlock(QString(), textStyle(kTextNote, ThemeColor::Ink), Qt::AlignLeft, m_banner);
    ButtonStyle back = ButtonStyle::destructive(kTextCaption, 4, kRadiusPill);
    back.weight = kRegular;
    back.padding = QMargins(12, 4, 12, 4);
    m_bannerBack = new Button(back, QString(), m_banner);
    m_bannerBack->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    row->addWidget(m_bannerLabel, 1, Qt::AlignVCenter);
    row->addWidget(m_bannerBack, 0, Qt::AlignVCenter);
    // Shown only while another day is previewed.
    m_banner->hide();
    connect(m_bannerBack, &QAbstractButton::clicked, this, [this] {
        const bool hadFocus = m_bannerBack->hasFocus();
        m_services.store.setViewDate(m_services.clock.now());
        // The banner goes with the preview; the dial that now shows today is where the keys go on.
        if (hadFocus) m_dial->setFocus(Qt::TabFocusReason);
    });
}

void MainScreen::buildDock()
{
    m_dock = new Dock(m_services.clock, m_services.language, this);
    auto* strip = new RevealStrip(this);
    m_revealStrip = strip;
    m_revealStrip->setObjectName(QStringLiteral("revealStrip"));
    connect(strip, &QAbstractButton::clicked, this, [this] {
        // From the keyboard the focus goes along to the dock, which is where the user was heading.
        const bool byKeyboard = showsFocusRing(m_revealStrip);
        m_dock->reveal();
        m_revealStrip->hide();
        if (byKeyboard) m_dock->readout()->setFocus(Qt::TabFocusReason);
    });
    connect(m_dock, &Dock::offsetChanged, this, &MainScreen::placeDock);
    connect(m_dock, &Dock::heightChanged, this, &MainScreen::layoutParts);
    connect(m_dock, &Dock::layerToggled, this, [this](LayerKey key) { m_services.store.toggleLayer(key); });
    connect(m_dock, &Dock::calendarRequested, this, [this] { openCalendar(); });
    connect(m_dock, &Dock::putAway, this, [this](bool hadFocus) {
        placeDock();
        // The strip brings it back, so that is where the keys go on.
        if (hadFocus) m_revealStrip->setFocus(Qt::TabFocusReason);
    });
}

// The overlays are made at their first opening: the first frame shows neither.
ModalOverlay* MainScreen::sheetHost()
{
    if (!m_sheetHost) {
        m_sheetHost = new ModalOverlay(this);
        m_sheetHost->setCloseButton(true, m_services.language.t(u"common.close"));
        connect(m_sheetHost, &ModalOverlay::closed, this, [this] { m_sheet.reset(); });
    }
    return m_sheetHost;
}

ModalOverlay* MainScreen::appearanceOverlay()
{
    if (!m_appearance) {
        m_appearance = new ModalOverlay(this, CardShape{.widthShare = 0.96,
                                                        .maxWidth = 720,
                                                        .maxHeightShare = 0.86,
                                                        .margins = QMargins(14, 18, 14, 24),
                                                        .scrollShare = 0.7,
                                                        .sideMargin = 20});
        m_appearance->setAccessibleName(m_services.language.t(u"desktop.appearance"));
    }
    return m_appearance;
}

QWidget* MainScreen::previewBanner() const
{
    return m_banner;
}

QAbstractButton* MainScreen::previewBackButton() const
{
    return m_bannerBack;
}

QWidget* MainScreen::adjustBar() const
{
    return m_adjust->bar();
}

GestureArea* MainScreen::adjustLayer() const
{
    return m_adjust->layer();
}

bool MainScreen::isAdjusting() const
{
    return m_adjust && m_adjust->isActive();
}

int MainScreen::dialSize() const
{
    return static_cast<int>(kDialShare * std::min(m_stageSize.width(), m_stageSize.height()));
}

bool MainScreen::isShowingToday() const
{
    return localDate(m_services.store.settings().viewDate) == localDate(m_services.clock.now());
}

void MainScreen::applySettings(SettingsFields fields)
{
    const Settings& s = m_services.store.settings();
    if (fields.testFlag(SettingsField::Face)) {
        m_face = renderStyleOf(s.faceKey);
        m_dial->setFace(m_face);
        m_dock->setRingsOffered(m_face.rings != Rings::Hidden);
        m_zoom->reset();
    }
    if (fields.testFlag(SettingsField::Layers)) {
        m_dial->setLayers(s.layers);
        m_dock->setLayers(s.layers);
    }
    // The placement belongs to the dial, so a new dial brings its own.
    if (fields & (SettingsField::Face | SettingsField::ArtXforms))
        m_dial->setArtXform(m_services.store.currentArtXform());
    if (fields & kCalendarFields) m_dial->setCalendar(calendarChoices(s));
    if (fields.testFlag(SettingsField::ViewDate)) applyViewDate();
}

void MainScreen::applyViewDate()
{
    const QDateTime& viewDate = m_services.store.settings().viewDate;
    const bool today = isShowingToday();
    m_dial->setViewDate(viewDate);
    const QDate d = localDate(viewDate);
    m_dock->setShownDate(d, today);
    m_bannerLabel->setPlain(m_services.language.t(
        u"preview.label",
        {{QStringLiteral("y"), d.year()}, {QStringLiteral("m"), d.month()}, {QStringLiteral("d"), d.day()}}));
    m_banner->setVisible(!today && !isAdjusting());
    layoutParts();
}

void MainScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void MainScreen::retranslate()
{
    const Translator& tr = m_services.language.translator();
    m_timerButton->setAccessibleName(tr.t(u"timer.title"));
    m_appearanceButton->setAccessibleName(tr.t(u"desktop.appearance"));
    m_settingsButton->setAccessibleName(tr.t(u"settings.title"));
    m_deskButton->setAccessibleName(tr.t(u"desk.enter"));
    m_bannerBack->setText(tr.t(u"preview.back"));
    m_revealStrip->setAccessibleName(tr.t(u"desktop.showDock"));
    if (m_appearance) m_appearance->setAccessibleName(tr.t(u"desktop.appearance"));
    if (m_sheetHost) m_sheetHost->setCloseButton(true, tr.t(u"common.close"));
    m_dial->setTranslator(tr);
    m_dial->setDescriber([this](const QDateTime& shown, const QDateTime& now) {
        const Translator& t = m_services.language.translator();
        const QDate d = localDate(shown);
        const QString weekday = t.object(u"weekday.full").toArray().at(d.dayOfWeek() % 7).toString();
        const QString date = t.t(u"date.ymd", {{QStringLiteral("y"), d.year()},
                                               {QStringLiteral("m"), d.month()},
                                               {QStringLiteral("d"), d.day()}});
        return t.t(u"desktop.dialName", {{QStringLiteral("time"), now.toString(QStringLiteral("HH:mm"))},
                                         {QStringLiteral("weekday"), weekday},
                                         {QStringLiteral("date"), date}});
    });
    m_dial->setDetailer([this](const QDateTime& shown, const std::optional<PickRecord>& highlighted) {
        const Translator& t = m_services.language.translator();
        const QDate d = localDate(shown);
        const CalendarChoices calendar = calendarChoices(m_services.store.settings());
        const QString season =
            calendar.seasonRing == SeasonRing::Church
                ? t.t(churchSeasonOf(d, calendar.tradition).nameKey)
                : t.t(QStringLiteral("season.") + seasonOfMonth(d.month() - 1, calendar.hemisphere).key);
        const Feast feast = nextFeast(d, calendar);
        const Verse verse = fixedOrDailyVerse(t, m_face.fixedVerseKey, d, m_verseOffset);
        const QString details =
            t.t(u"desktop.dialDetails",
                {{QStringLiteral("season"), season},
                 {QStringLiteral("feast"), t.t(QStringLiteral("fest.%1.name").arg(feast.key))},
                 {QStringLiteral("date"), t.t(u"date.ymd", {{QStringLiteral("y"), feast.date.year()},
                                                            {QStringLiteral("m"), feast.date.month()},
                                                            {QStringLiteral("d"), feast.date.day()}})},
                 {QStringLiteral("verse"), verse.text},
                 {QStringLiteral("ref"), verse.ref}});
        if (!highlighted) return details;
        return t.t(u"desktop.dialSelected", {{QStringLiteral("part"), partName(t, *highlighted, d, calendar)},
                                             {QStringLiteral("details"), details}});
    });
    applyViewDate();
}

void MainScreen::armMidnight()
{
    const QDateTime now = m_services.clock.now();
    const QDateTime next = localDate(now).addDays(1).startOfDay();
    m_midnight->start(std::max<qint64>(1000, now.msecsTo(next) + 1000), [this] {
        applyViewDate();
        armMidnight();
    });
}

void MainScreen::handlePick(const PickRecord& pick)
{
    if (m_zoom->isGestureActive() || isAdjusting()) return;
    const Settings& s = m_services.store.settings();
    SheetRequest request{.kind = SheetKind::Today,
                         .festKey = {},
                         .season = {},
                         .viewDate = s.viewDate,
                         .face = m_face,
                         .verse = {}};
    switch (pick.kind) {
    case PickKind::Fest:
        if (pick.key.isEmpty()) return;
        request.kind = SheetKind::Feast;
        request.festKey = pick.key;
        break;
    case PickKind::Season:
        request.kind = SheetKind::Season;
        request.season = pick.season;
        break;
    case PickKind::Month:
        request.kind = SheetKind::Month;
        break;
    case PickKind::Date:
        request.kind = SheetKind::Days;
        break;
    case PickKind::Week:
        request.kind = SheetKind::Weekdays;
        break;
    case PickKind::Prayer:
        request.kind = SheetKind::PrayerHours;
        break;
    case PickKind::Face:
        if (s.faceKey == u"scripture") {
            // From the keyboard the centre opens the verse it shows, so a screen reader hears it; a tap
            // steps on to the next verse, which the eye sees at once.
            if (m_dial->hasFocus() && isKeyboardInUse()) {
                request.kind = SheetKind::Verse;
                request.verse = fixedOrDailyVerse(m_services.language.translator(), m_face.fixedVerseKey,
                                                  localDate(s.viewDate), m_verseOffset);
                break;
            }
            m_dial->setVerseOffset(++m_verseOffset);
            return;
        }
        request.kind = SheetKind::Today;
        break;
    }
    showSheet(request);
}

void MainScreen::showSheet(const SheetRequest& request)
{
    if (isDialLent()) {
        emit sheetRequested(request);
        return;
    }
    m_sheet = request;
    ModalOverlay* host = sheetHost();
    host->replaceContent(createSheet(request, m_services, [this](const Verse& v) {
        showSheet(
            {.kind = SheetKind::Verse, .festKey = {}, .season = {}, .viewDate = {}, .face = {}, .verse = v});
    }));
    if (!host->isOpen()) host->open();
}

DialWidget* MainScreen::lendDial()
{
    setAdjusting(false);
    m_zoom->reset();
    m_dial->setParent(nullptr);
    // Its borrower's ground is another.
    m_dial->setGround(std::nullopt);
    return m_dial;
}

void MainScreen::takeBackDial()
{
    m_zoomView->takeBackDial();
    m_dial->setGround(ThemeColor::Bg);
}

bool MainScreen::isDialLent() const
{
    return !m_zoomView->holdsDial();
}

void MainScreen::openAppearance()
{
    // Built at its first opening: 84 dials and 26 themes are nothing the first frame needs.
    ModalOverlay* overlay = appearanceOverlay();
    if (!m_panel) {
        m_panel = new AppearancePanel(m_services);
        overlay->setContent(m_panel);
        connect(m_panel, &AppearancePanel::adjustRequested, this, [this] {
            m_appearance->close();
            setAdjusting(true);
        });
    } else {
        m_panel->resetExpansion();
    }
    overlay->open();
}

// The timer and the calendar are made at their first opening, like the appearance panel: the first frame
// needs neither, and nothing of theirs runs before the user asks.
void MainScreen::openPrayerTimer()
{
    if (!m_timer) {
        m_timer = new PrayerTimer(m_services, this);
        connect(m_timer, &PrayerTimer::runningChanged, this, &MainScreen::layoutParts);
    }
    m_timer->open();
}

void MainScreen::openCalendar(std::optional<QDate> day)
{
    if (!m_calendar) {
        m_calendar = new CalendarDialog(m_services, this);
        connect(m_calendar, &CalendarDialog::closed, this, [this] {
            // The dock that opened it may have slid away meanwhile.
            if (!m_dock->isShown() && m_dock->isAncestorOf(QApplication::focusWidget()))
                m_dial->setFocus(Qt::TabFocusReason);
        });
    }
    if (day)
        m_calendar->openOn(*day);
    else
        m_calendar->open();
}

void MainScreen::setAdjusting(bool on)
{
    if (on == isAdjusting()) return;
    m_dial->setPickable(!on);
    m_zoom->setEnabled(!on);
    m_stage->setGestures(m_zoom->gestures());
    m_zoom->reset();
    m_adjust->setActive(on);
    applyViewDate();
}

void MainScreen::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

void MainScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Hidden, the screen keeps no timer; shown again, it catches up with the day at once.
    applyViewDate();
    armMidnight();
}

void MainScreen::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // An overlay whose opener has gone gives the focus back to the screen; the dial takes it from there.
    if (m_dial->isVisible()) m_dial->setFocus(event->reason());
}

void MainScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_midnight->stop();
}

void MainScreen::layoutParts()
{
    const int w = width();
    const int h = height();
    m_topBar->setGeometry(0, 0, w, kTopBarHeight);
    const int dockH = m_dock->heightForWidth(w);
    const QRect stage(0, kTopBarHeight, w, std::max(0, h - kTopBarHeight - dockH));
    // Only a change of more than a pixel is taken, so the dial and the layout cannot chase each other.
    if (std::abs(stage.width() - m_stageSize.width()) > 1 ||
        std::abs(stage.height() - m_stageSize.height()) > 1)
        m_stageSize = stage.size();
    m_stage->setGeometry(stage);
    m_zoomView->setDialSize(dialSize());
    // The banner keeps below the timer's indicator while that shows; both sit at the top right.
    int bannerTop = kTopBarHeight + kBannerTop;
    if (m_timer && m_timer->isRunning())
        bannerTop = std::max(bannerTop, m_timer->indicator()->geometry().bottom() + 1 + kGapRow);
    // Measuring the banner's texts loads their fonts: while it is hidden (on most days) it is not laid out.
    if (m_banner->isVisibleTo(this)) {
        const int bannerW = std::max(0, w - 2 * kBannerSide);
        m_banner->setGeometry(kBannerSide, bannerTop, bannerW, heightAt(m_banner->layout(), bannerW));
    }
    placeDock();
    m_adjust->place(stage, w, h);
    m_topBar->raise();
}

void MainScreen::placeDock()
{
    const int dockH = m_dock->heightForWidth(width());
    m_dock->setGeometry(0, height() - dockH + static_cast<int>(std::lround(m_dock->offset())), width(),
                        dockH);
    m_revealStrip->setGeometry(0, height() - Dock::kRevealStrip, width(), Dock::kRevealStrip);
    const bool hidden = !m_dock->isShown();
    m_revealStrip->setVisible(hidden);
    if (hidden) m_revealStrip->raise();
    if (isAdjusting()) m_adjust->bar()->raise();
}

void MainScreen::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor bg = themeColor(ThemeColor::Bg);
    // Each rectangle filled on its own keeps Qt on its plain memory fills (see paintRectByRect); where an
    // open overlay's card lies, nothing of the ground shows.
    for (const QRect& r : event->region() - regionUnderOpenOverlays(this))
        p.fillRect(r, bg);
}

} // namespace hl
