/*
 * Builds and runs the main screen. The constructor assembles the stage (a GestureArea holding the
 * ZoomView with its DialWidget, driven by ViewZoom's gestures), the dock and reveal strip, the
 * adjust layer and bar, the top bar and two overlays, then applies every settings field and the
 * texts once. After that, the store's changed signal feeds applySettings only the changed fields,
 * and the language signal feeds applyTexts. Both paths end in applyViewDate, which updates the
 * banner and dock and then places every part by hand in layoutParts. Adjust mode swaps the zoom
 * gestures for pan and pinch on the adjust layer, which write the illustration's placement through
 * moveArt, throttled by one timer; a second timer re-arms itself at each local midnight.
 */
#include "screens/main_screen.h"

#include "calendar/liturgical.h"
#include "i18n/language_context.h"
#include "platform/clock.h"
#include "platform/second_ticker.h"
#include "screens/calendar_dialog.h"
#include "screens/prayer_timer.h"
#include "screens/prayer_timer_views.h"
#include "screens/main/appearance_panel.h"
#include "screens/main/dock.h"
#include "screens/main/view_zoom.h"
#include "ui/dial_widget.h"
#include "ui/gesture_area.h"
#include "ui/glyph_button.h"
#include "ui/modal_overlay.h"
#include "ui/style.h"
#include "util/css_color.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

/// The pill above the stage that says a day other than today is shown.
class Banner final : public QWidget {
public:
    explicit Banner(QWidget* parent)
        : QWidget(parent)
    {
    }
    // Set by applyTheme from the palette before the banner is shown; the constructor leaves them
    // default-constructed.
    QColor fill, border;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        // The half-pixel inset puts the 1 px pen on pixel centres, so the outline is sharp and
        // stays inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A radius of half the height turns the ends into full semicircles: a banner 34 px high
        // gets a radius of 17.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
};

/// The bar over the dock while the illustration is being placed.
class Bar final : public QWidget {
public:
    explicit Bar(QWidget* parent)
        : QWidget(parent)
    {
    }
    QColor fill, line;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), fill);
        // Drawn after the fill, so the 1 px line along the top edge lies on it and marks where the
        // bar meets the stage.
        p.fillRect(QRect(0, 0, width(), 1), line);
    }
};

/// The strip along the bottom edge that brings the dock in: invisible, but pressable and reachable by Tab.
class RevealStrip final : public QAbstractButton {
public:
    explicit RevealStrip(QWidget* parent)
        : QAbstractButton(parent)
    {
        // Tab focus only, so a mouse press does not pull the focus away from wherever it was.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }
    QColor ring;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // With no ring to show it paints nothing at all, so the strip stays invisible over the
        // stage while still taking presses.
        if (!showsFocusRing(this)) return;
        QPainter p(this);
        p.setPen(QPen(ring, 1, Qt::DashLine));
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The dock comes in on the press itself, as a finger expects.
        QAbstractButton::mousePressEvent(e);
        click();
    }
};

// One arrow press moves the illustration by this much. Drag offsets are divided by the dial's
// radius, so the unit is one radius: on a 400 px dial (radius 200) a press moves it 4 px.
constexpr double kArtKeyStep = 0.02;
// Plus multiplies the scale and minus divides it, so one press of each returns to the start; ten
// presses of plus give about 1.63×.
constexpr double kArtKeyScale = 1.05;

} // namespace

MainScreen::MainScreen(const ScreenServices& services, Navigation nav, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_nav(std::move(nav))
    , m_placementWrite(services.clock.createTimer())
    , m_midnight(services.clock.createTimer())
{
    // A click on bare screen area takes the focus here, which keeps the WidgetWithChildrenShortcut
    // shortcuts below live.
    setFocusPolicy(Qt::ClickFocus);
    // The build steps must all run before applySettings below: applyTheme touches widgets made by
    // every one of them.
    buildStage();
    buildDock();
    buildAdjust();
    buildTopBar();
    buildOverlays();

    // The view's zoom from the keyboard, wherever the focus is on this screen.
    const auto shortcut = [this](QKeySequence keys, auto action) {
        auto* s = new QShortcut(keys, this);
        // These shortcuts fire only while the focus is on this screen or one of its children, so
        // other screens in the same window are left alone.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::ZoomIn, [this] {
        // In adjust mode the view keys do nothing; the adjust layer's filter uses plus and minus
        // for the illustration instead.
        if (!m_adjusting) m_zoom->step(+1);
    });
    // Ctrl+= also zooms in, so the key works where plus needs Shift.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] {
        if (!m_adjusting) m_zoom->step(+1);
    });
    shortcut(QKeySequence::ZoomOut, [this] {
        if (!m_adjusting) m_zoom->step(-1);
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] {
        if (!m_adjusting) m_zoom->reset();
    });

    // The first call passes every field so that the screen starts complete; later calls from the
    // store carry only what changed.
    applySettings(SettingsField::Theme | SettingsField::Face | SettingsField::Layers |
                  SettingsField::ArtXforms | SettingsField::ViewDate | kCalendarFields);
    applyTexts();
    connect(&services.store, &SettingsStore::changed, this, &MainScreen::applySettings);
    connect(&services.language, &LanguageContext::languageChanged, this, &MainScreen::applyTexts);
    // Starts the day watch; showEvent arms it again each time the screen comes back.
    armMidnight();
}

MainScreen::~MainScreen() = default;

void MainScreen::buildTopBar()
{
    m_topBar = new QWidget(this);
    auto* row = new QHBoxLayout(m_topBar);
    row->setContentsMargins(16, 6, 16, 0);
    row->setSpacing(8);
    row->addStretch(1);
    m_timerButton = new GlyphButton(QStringLiteral("\U0001F54A"), {}, m_topBar);
    m_appearanceButton = new GlyphButton(QStringLiteral("\u25d0"), {}, m_topBar);
    m_settingsButton = new GlyphButton(QStringLiteral("\u2699"), {}, m_topBar);
    m_timerButton->setObjectName(QStringLiteral("timerButton"));
    m_appearanceButton->setObjectName(QStringLiteral("appearanceButton"));
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    for (GlyphButton* b : {m_timerButton, m_appearanceButton, m_settingsButton})
        row->addWidget(b, 0, Qt::AlignTop);
    connect(m_timerButton, &QAbstractButton::clicked, this, &MainScreen::openPrayerTimer);
    connect(m_appearanceButton, &QAbstractButton::clicked, this, &MainScreen::openAppearance);
    connect(m_settingsButton, &QAbstractButton::clicked, this, [this] { m_nav.navigate(Screen::Settings); });
}

void MainScreen::buildStage()
{
    // The stage hosts the ZoomView, which is given the dial and draws it or its picture.
    m_stage = new GestureArea(m_services.clock, this);
    m_dial = new DialWidget(m_services.ticker, m_services.clock);
    // Strong focus lets the dial be reached both by Tab and by a click.
    m_dial->setFocusPolicy(Qt::StrongFocus);
    m_zoomView = new ZoomView(m_dial);
    m_stage->setChild(m_zoomView);
    m_zoom = std::make_unique<ViewZoom>(m_services.clock, m_zoomView);
    // setAdjusting calls this again after setEnabled, so the stage gets the gesture list for the
    // new state.
    m_stage->setGestures(m_zoom->gestures());
    connect(m_dial, &DialWidget::picked, this, &MainScreen::handlePick);

    auto* banner = new Banner(this);
    m_banner = banner;
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 7, 14, 7);
    m_bannerLabel = new QLabel(banner);
    m_bannerBack = new QPushButton(banner);
    m_bannerBack->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_bannerLabel);
    row->addStretch(1);
    row->addWidget(m_bannerBack);
    connect(m_bannerBack, &QPushButton::clicked, this,
            [this] { m_services.store.setViewDate(m_services.clock.now()); });
}

void MainScreen::buildDock()
{
    m_dock = new Dock(m_services.clock, this);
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
    // A change in the dock's height changes the stage's height, so everything is laid out again.
    connect(m_dock, &Dock::heightChanged, this, &MainScreen::layoutParts);
    connect(m_dock, &Dock::layerToggled, this, [this](LayerKey key) { m_services.store.toggleLayer(key); });
    connect(m_dock, &Dock::calendarRequested, this, [this] { openCalendar(); });
}

void MainScreen::buildAdjust()
{
    m_adjustLayer = new GestureArea(m_services.clock, this);
    // An empty child: this layer only catches gestures and keys, and draws nothing of its own.
    m_adjustLayer->setChild(new QWidget);
    m_adjustLayer->setFocusPolicy(Qt::StrongFocus);
    // Routes the layer's key presses to eventFilter below.
    m_adjustLayer->installEventFilter(this);
    const auto dialRadius = [this] {
        const double r = dialSize() / 2.0;
        // Before the first layout dialSize() is 0, and 1 keeps the divisions below from dividing
        // by zero. For a 600×400 stage, dialSize is 388 and the radius 194, so a 97 px drag moves
        // offX by 0.5.
        return r > 0 ? r : 1.0;
    };
    // Simultaneous lets one two-finger gesture pan and pinch at once. Each writes only its own
    // fields through the patch, so neither overwrites the other's result.
    m_adjustLayer->setGestures(
        Simultaneous(Pan()
                         .onStart([this] { m_adjustStart = m_services.store.currentArtXform(); })
                         .onUpdate([this, dialRadius](const GestureEvent& e) {
                             // Offsets are measured from the placement captured at the gesture's
                             // start, in dial radii; false leaves the write to storage to the
                             // throttle in moveArt.
                             moveArt({.offX = m_adjustStart.offX + e.translationX / dialRadius(),
                                      .offY = m_adjustStart.offY + e.translationY / dialRadius()},
                                     false);
                         })
                         .onEnd([this] { moveArt({}, true); }),
                     Pinch()
                         .onStart([this] { m_adjustStart = m_services.store.currentArtXform(); })
                         .onUpdate([this](const GestureEvent& e) {
                             // The pinch factor multiplies the scale at the start: from 1.2,
                             // fingers spread 1.5× give 1.8.
                             moveArt({.scale = m_adjustStart.scale * e.scale}, false);
                         })
                         .onEnd([this] { moveArt({}, true); })));
    // Stays hidden until setAdjusting(true).
    m_adjustLayer->hide();

    auto* bar = new Bar(this);
    m_adjustBar = bar;
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    m_adjustHint = new QLabel(bar);
    m_adjustHint->setAlignment(Qt::AlignCenter);
    m_adjustHint->setWordWrap(true);
    column->addWidget(m_adjustHint);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_adjustReset = new QPushButton(bar);
    m_adjustDone = new QPushButton(bar);
    for (QPushButton* b : {m_adjustReset, m_adjustDone}) {
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(m_adjustReset, &QPushButton::clicked, this, [this] { m_services.store.resetArtXform(); });
    connect(m_adjustDone, &QPushButton::clicked, this, [this] { setAdjusting(false); });
    m_adjustBar->hide();
}

void MainScreen::buildOverlays()
{
    m_sheetHost = new ModalOverlay(this);
    // Forgetting the request on close stops theme and language changes from rebuilding a sheet
    // nobody sees.
    connect(m_sheetHost, &ModalOverlay::closed, this, [this] { m_sheet.reset(); });
    m_appearance = new ModalOverlay(this, CardShape{.widthShare = 0.96,
                                                    .maxWidth = 720,
                                                    .maxHeightShare = 0.86,
                                                    .margins = QMargins(14, 18, 14, 24),
                                                    .scrollShare = 0.7,
                                                    .sideMargin = 20});
}

int MainScreen::dialSize() const
{
    // Uses m_stageSize, which can lag the stage by a pixel: a 800×500 stage gives int(0.97 × 500)
    // = 485.
    return static_cast<int>(kDialShare * std::min(m_stageSize.width(), m_stageSize.height()));
}

bool MainScreen::isShowingToday() const
{
    // Only the local dates are compared, so any time on the same day counts as today.
    return localDate(m_services.store.settings().viewDate) == localDate(m_services.clock.now());
}

void MainScreen::applySettings(SettingsFields fields)
{
    const Settings& s = m_services.store.settings();
    if (fields.testFlag(SettingsField::Theme)) applyTheme();
    if (fields.testFlag(SettingsField::Face)) {
        m_face = renderStyleOf(s.faceKey);
        m_dial->setFace(m_face);
        m_dock->setRingsOffered(m_face.rings != Rings::Hidden);
        // A new face starts at scale 1 with no offset.
        m_zoom->reset();
    }
    if (fields.testFlag(SettingsField::Layers)) {
        m_dial->setLayers(s.layers);
        m_dock->setLayers(s.layers);
    }
    // The placement belongs to the dial, so a new dial brings its own.
    if (fields & (SettingsField::Face | SettingsField::ArtXforms))
        m_dial->setArtXform(m_services.store.currentArtXform());
    // A change to any of the calendar fields rebuilds the dial's calendar choices.
    if (fields & kCalendarFields) m_dial->setCalendar(calendarChoices(s));
    if (fields.testFlag(SettingsField::ViewDate)) applyViewDate();
}

void MainScreen::applyViewDate()
{
    const QDateTime& viewDate = m_services.store.settings().viewDate;
    const bool today = isShowingToday();
    m_dial->setViewDate(viewDate);
    const Translator& tr = m_services.language.translator();
    m_dock->setShownDate(localDate(viewDate), today, tr);
    const QDate d = localDate(viewDate);
    m_bannerLabel->setText(tr.t(
        u"preview.label",
        {{QStringLiteral("y"), d.year()}, {QStringLiteral("m"), d.month()}, {QStringLiteral("d"), d.day()}}));
    // The banner stays hidden in adjust mode even for another day, so it does not cover the
    // illustration being placed.
    m_banner->setVisible(!today && !m_adjusting);
    // The banner's visibility and the dock's date can change the sizes that layoutParts uses.
    layoutParts();
}

void MainScreen::applyTheme()
{
    m_palette = getThemePalette(m_services.store.settings().themeKey);
    const ThemePalette& tc = m_palette;
    m_dial->setThemePalette(tc);
    m_dock->setThemePalette(tc);
    for (GlyphButton* b : {m_timerButton, m_appearanceButton, m_settingsButton})
        b->setLook({.diameter = 36,
                    .glyphPx = 19,
                    .touchMargin = 0,
                    .glyph = cssColor(tc.inkDim),
                    .fill = {},
                    .border = {},
                    .pressedOpacity = 0.6});
    // m_banner is always the Banner made in buildStage; it is typed QWidget only in the header.
    auto* banner = static_cast<Banner*>(m_banner);
    banner->fill = cssColor(withAlpha(tc.red, 0x28));
    banner->border = cssColor(tc.red);
    m_bannerLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(qssColor(tc.ink)));
    m_bannerBack->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: #fff; font-size: 12px;"
                       " padding: 4px 12px; border-radius: 11px; border: 1px solid %1; }"
                       "QPushButton:focus { border-color: %2; }")
            .arg(qssColor(tc.red), qssColor(tc.ink)));
    auto* bar = static_cast<Bar*>(m_adjustBar);
    bar->fill = cssColor(tc.panel);
    bar->line = cssColor(tc.line);
    m_adjustHint->setStyleSheet(QStringLiteral("color: %1;").arg(qssColor(tc.inkDim)));
    m_adjustHint->setFont(pixelFont(this, 12.5));
    m_adjustReset->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; font-size: 14px;"
                       " font-weight: 600; border: 1px solid %2; border-radius: 12px;"
                       " padding: 10px 20px; }"
                       "QPushButton:focus { border-color: %1; }")
            .arg(qssColor(tc.ink), qssColor(tc.line)));
    m_adjustDone->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; font-size: 14px;"
                                               " font-weight: 700; border: 1px solid %1; border-radius: 12px;"
                                               " padding: 10px 28px; }"
                                               "QPushButton:focus { border-color: %3; }")
                                    .arg(qssColor(tc.gold), qssColor(tc.bg), qssColor(tc.ink)));
    static_cast<RevealStrip*>(m_revealStrip)->ring = cssColor(tc.inkFaint);
    for (ModalOverlay* o : {m_sheetHost, m_appearance})
        o->setThemePalette(tc);
    // An open sheet is rebuilt with the new palette; its verse callback opens a verse sheet in the
    // same host.
    if (m_sheet)
        m_sheetHost->replaceContent(createSheet(*m_sheet, m_services, m_palette, [this](const Verse& v) {
            showSheet({.kind = SheetKind::Verse,
                       .festKey = {},
                       .season = {},
                       .viewDate = {},
                       .face = {},
                       .verse = v});
        }));
    // Repaints the background in the new bg colour.
    update();
}

void MainScreen::applyTexts()
{
    const Translator& tr = m_services.language.translator();
    m_timerButton->setAccessibleName(tr.t(u"timer.title"));
    m_appearanceButton->setAccessibleName(tr.t(u"desktop.appearance"));
    m_settingsButton->setAccessibleName(tr.t(u"settings.title"));
    m_bannerBack->setText(tr.t(u"preview.back"));
    m_dock->setTexts(tr);
    m_revealStrip->setAccessibleName(tr.t(u"desktop.showDock"));
    m_adjustHint->setText(tr.t(u"adjust.hint"));
    m_adjustReset->setText(tr.t(u"adjust.reset"));
    m_adjustDone->setText(tr.t(u"adjust.done"));
    m_adjustLayer->setAccessibleName(tr.t(u"desktop.adjustArea"));
    m_appearance->setAccessibleName(tr.t(u"desktop.appearance"));
    m_sheetHost->setCloseButton(true, tr.t(u"common.close"));
    m_dial->setTranslator(tr);
    // The translator is read anew on each call instead of being captured, so the dial's
    // description follows later language changes.
    m_dial->setDescriber([this](const QDateTime& shown, const QDateTime& now) {
        const Translator& t = m_services.language.translator();
        const QDate d = localDate(shown);
        // Qt numbers Monday 1 to Sunday 7, and % 7 maps Sunday to 0, so the names array is read
        // Sunday-first: Sunday 7 → 0, Monday 1 → 1.
        const QString weekday = t.object(u"weekday.full").toArray().at(d.dayOfWeek() % 7).toString();
        const QString date = t.t(u"date.ymd", {{QStringLiteral("y"), d.year()},
                                               {QStringLiteral("m"), d.month()},
                                               {QStringLiteral("d"), d.day()}});
        return t.t(u"desktop.dialName", {{QStringLiteral("time"), now.toString(QStringLiteral("HH:mm"))},
                                         {QStringLiteral("weekday"), weekday},
                                         {QStringLiteral("date"), date}});
    });
    applyViewDate();
    // An open sheet is rebuilt so its text is in the new language.
    if (m_sheet) showSheet(*m_sheet);
}

void MainScreen::armMidnight()
{
    const QDateTime now = m_services.clock.now();
    const QDateTime next = localDate(now).addDays(1).startOfDay();
    // Fires one second past the next local midnight, so that localDate already gives the new day;
    // at 23:59:30 that is 31000 ms. The 1000 ms floor keeps the delay positive. Each firing
    // re-arms for the following night.
    m_midnight->start(std::max<qint64>(1000, now.msecsTo(next) + 1000), [this] {
        applyViewDate();
        armMidnight();
    });
}

void MainScreen::handlePick(const PickRecord& pick)
{
    // A tap that ends a drag or pinch of the view is dropped, as is any tap in adjust mode.
    if (m_zoom->isGestureActive() || m_adjusting) return;
    const Settings& s = m_services.store.settings();
    SheetRequest request{.kind = SheetKind::Today,
                         .festKey = {},
                         .season = {},
                         .viewDate = s.viewDate,
                         .face = m_face,
                         .verse = {}};
    switch (pick.kind) {
    case PickKind::Fest:
        // A fest pick without a key opens nothing.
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
        // On the scripture face a tap on the face shows the next verse instead of a sheet; the
        // offset only grows, and only this screen keeps it.
        if (s.faceKey == u"scripture") {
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
    // The request is kept so theme and language changes can rebuild the sheet.
    m_sheet = request;
    m_sheetHost->replaceContent(createSheet(request, m_services, m_palette, [this](const Verse& v) {
        showSheet(
            {.kind = SheetKind::Verse, .festKey = {}, .season = {}, .viewDate = {}, .face = {}, .verse = v});
    }));
    // A sheet opened from inside another, such as a verse, only replaces the content of the open
    // host.
    if (!m_sheetHost->isOpen()) m_sheetHost->open();
}

void MainScreen::openAppearance()
{
    // Built at its first opening: 84 dials and 26 themes are nothing the first frame needs.
    if (!m_panel) {
        m_panel = new AppearancePanel(m_services);
        m_appearance->setContent(m_panel);
        // The appearance overlay closes first, so the adjust layer and bar are not hidden under
        // it.
        connect(m_panel, &AppearancePanel::adjustRequested, this, [this] {
            m_appearance->close();
            setAdjusting(true);
        });
    } else {
        // Later openings keep the built panel and only fold it back.
        m_panel->resetExpansion();
    }
    m_appearance->open();
}

// The timer and the calendar are made at their first opening, like the appearance panel: the first frame
// needs neither, and nothing of theirs runs before the user asks.
void MainScreen::openPrayerTimer()
{
    if (!m_timer) m_timer = new PrayerTimer(m_services, this);
    m_timer->open();
}

void MainScreen::openCalendar(std::optional<QDate> day)
{
    if (!m_calendar) m_calendar = new CalendarDialog(m_services, this);
    if (day)
        m_calendar->openOn(*day);
    else
        m_calendar->open();
}

void MainScreen::setAdjusting(bool on)
{
    // A repeat of the current state does nothing, so a pending write is flushed only once, on
    // leaving.
    if (on == m_adjusting) return;
    m_adjusting = on;
    m_dial->setPickable(!on);
    m_zoom->setEnabled(!on);
    // Must follow setEnabled, since gestures() is read for the new state.
    m_stage->setGestures(m_zoom->gestures());
    // The dial is placed at scale 1 both on entering and on leaving adjust mode.
    m_zoom->reset();
    m_adjustLayer->setVisible(on);
    m_adjustBar->setVisible(on);
    if (on) {
        // Focus on the layer is what lets the arrows, plus, minus and Escape reach eventFilter.
        m_adjustLayer->setFocus(Qt::OtherFocusReason);
    } else if (m_placementDirty) {
        // A drag still waiting for the throttle is written when adjust mode ends.
        moveArt({}, true);
    }
    // Re-evaluates the banner, which hides in adjust mode, and lays out again.
    applyViewDate();
}

void MainScreen::moveArt(const ArtTransformPatch& patch, bool gestureEnded)
{
    SettingsStore& store = m_services.store;
    // Only a patch with some field set changes the placement and marks it dirty; an empty patch
    // only flushes.
    if (patch.scale || patch.offX || patch.offY) {
        store.setArtXform(patch, false);
        m_placementDirty = true;
    }
    const auto persist = [this] {
        // std::exchange clears the flag and returns the old value, so a timer firing after the
        // gesture's final flush finds nothing to write.
        if (!std::exchange(m_placementDirty, false)) return;
        m_services.store.persistArtXforms();
    };
    if (gestureEnded) {
        // The pending timer is dropped and the write happens at once.
        m_placementWrite->stop();
        persist();
    } else if (!m_placementWrite->isActive()) {
        // A few writes a second at most; the last one comes when the gesture ends.
        m_placementWrite->start(kPlacementWriteMs, persist);
    }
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

void MainScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_midnight->stop();
}

void MainScreen::layoutParts()
{
    // With a height of 800 and a 120 px dock the stage is 800 − 44 − 120 = 636 px high.
    const int w = width();
    const int h = height();
    m_topBar->setGeometry(0, 0, w, kTopBarHeight);
    const int dockH = m_dock->sizeHint().height();
    const QRect stage(0, kTopBarHeight, w, std::max(0, h - kTopBarHeight - dockH));
    // Only a change of more than a pixel is taken, so the dial and the layout cannot chase each other.
    if (std::abs(stage.width() - m_stageSize.width()) > 1 ||
        std::abs(stage.height() - m_stageSize.height()) > 1)
        m_stageSize = stage.size();
    // The stage takes the exact rectangle, while the dial's size follows the damped m_stageSize.
    m_stage->setGeometry(stage);
    m_zoomView->setDialSize(dialSize());
    m_adjustLayer->setGeometry(stage);
    const QSize banner = m_banner->sizeHint();
    // The banner is inset 20 px on each side and sits 10 px below the top bar.
    m_banner->setGeometry(20, kTopBarHeight + 10, std::max(0, w - 40), banner.height());
    placeDock();
    const int barH = m_adjustBar->sizeHint().height();
    // The adjust bar lies at the bottom over the dock; it is raised below along with the top bar.
    m_adjustBar->setGeometry(0, h - barH, w, barH);
    // Raised so that both bars stay above the stage, the adjust layer and the banner.
    m_topBar->raise();
    m_adjustBar->raise();
}

void MainScreen::placeDock()
{
    const int dockH = m_dock->sizeHint().height();
    // The dock's offset is added to its top: with height 800 and a 120 px dock, offset 0 gives y
    // 680 and offset 120 gives 800, just below the bottom.
    m_dock->setGeometry(0, height() - dockH + static_cast<int>(std::lround(m_dock->offset())), width(),
                        dockH);
    m_revealStrip->setGeometry(0, height() - Dock::kRevealStrip, width(), Dock::kRevealStrip);
    const bool hidden = !m_dock->isShown();
    m_revealStrip->setVisible(hidden);
    // Raised only while the dock is away, so it sits above the stage and can take the press.
    if (hidden) m_revealStrip->raise();
}

void MainScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole screen is filled with the theme's background; the parts are drawn over it.
    p.fillRect(rect(), cssColor(m_palette.bg));
}

bool MainScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the adjust layer are handled here; everything else goes to the base
    // class.
    if (watched != m_adjustLayer || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // The keyboard's way to place the illustration: arrows move it, plus and minus resize it, Escape is Done.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Each key reads the current placement and writes back one changed field.
    const ArtTransform now = m_services.store.currentArtXform();
    switch (key->key()) {
    case Qt::Key_Left:
        m_services.store.setArtXform({.offX = now.offX - kArtKeyStep});
        return true;
    case Qt::Key_Right:
        m_services.store.setArtXform({.offX = now.offX + kArtKeyStep});
        return true;
    case Qt::Key_Up:
        // Up subtracts because y grows downward.
        m_services.store.setArtXform({.offY = now.offY - kArtKeyStep});
        return true;
    case Qt::Key_Down:
        m_services.store.setArtXform({.offY = now.offY + kArtKeyStep});
        return true;
    case Qt::Key_Plus:
    // Equal counts as plus, so the key works without Shift.
    case Qt::Key_Equal:
        m_services.store.setArtXform({.scale = now.scale * kArtKeyScale});
        return true;
    case Qt::Key_Minus:
        m_services.store.setArtXform({.scale = now.scale / kArtKeyScale});
        return true;
    case Qt::Key_Escape:
        setAdjusting(false);
        return true;
    default:
        // Other keys, such as Tab, pass on so that focus moves as usual.
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace hl
