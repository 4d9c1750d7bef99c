/*
 * Fills the today sheet. The constructor lays out the clock, the date and weekday lines, the
 * pressable verse card and the feast card; refresh then writes every text from viewDate, the
 * clock's present moment, the translator and the calendar settings. showEvent refreshes and
 * subscribes to the shared second tick, and hideEvent drops that subscription. Each tick either
 * redraws only the clock through showTime or, once the local day differs from m_refreshedOn, runs
 * refresh again. A language change also runs refresh, and a press on the verse card hands the
 * stored verse to the callback.
 */
#include "screens/sheets/today_sheet.h"

#include "calendar/liturgical.h"
#include "i18n/language_context.h"
#include "platform/clock.h"
#include "settings/settings_store.h"
#include "screens/sheets/sheet_parts.h"
#include "ui/accessible_parts.h"
#include "ui/card.h"
#include "ui/column.h"
#include "ui/glyph_tile.h"
#include "ui/text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QVBoxLayout>

namespace hl {

using namespace metrics;

TodaySheet::TodaySheet(const QDateTime& viewDate, const FaceStyle& face, const ScreenServices& services,
                       std::function<void(const Verse&)> onVersePress, QWidget* parent)
    : QWidget(parent)
    , m_viewDate(viewDate)
    , m_face(face)
    , m_services(services)
    , m_onVersePress(std::move(onVersePress))
{
    ColumnLayout column(this);

    m_clock = new TextBlock;
    m_clock->setObjectName(QStringLiteral("liveClock"));
    // The first three lines leave kCloseButtonRoom free on the right, so their text keeps clear of
    // the host's close button.
    m_clock->setContentsMargins(0, 0, kCloseButtonRoom, 0);
    column.add(m_clock, 2);
    markAsValue(m_clock, QString());
    m_clock->setCounting(true);
    column.space(4);
    m_dateLine = new TextBlock;
    m_dateLine->setObjectName(QStringLiteral("dateLine"));
    markDialogTitle(m_dateLine);
    m_dateLine->setContentsMargins(0, 0, kCloseButtonRoom, 0);
    column.add(m_dateLine, 2);
    m_weekdayLine = new TextBlock;
    m_weekdayLine->setObjectName(QStringLiteral("weekdayLine"));
    markDialogMessage(m_weekdayLine);
    m_weekdayLine->setContentsMargins(0, 0, kCloseButtonRoom, 0);
    column.add(m_weekdayLine, 2);

    m_verseCard = new PressableCard({.fill = ThemeColor::Face, .radius = kRadiusButton});
    m_verseCard->setObjectName(QStringLiteral("verseCard"));
    auto* verseLayout = new QVBoxLayout(m_verseCard);
    verseLayout->setContentsMargins(16, 16, 16, 16);
    verseLayout->setSpacing(0);
    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(8);
    m_verseLabel = new TextBlock;
    labelRow->addWidget(m_verseLabel, 1, Qt::AlignVCenter);
    auto* chevron = new TextBlock(QStringLiteral("\u203A"), textStyle(kTextLabel, ThemeColor::InkFaint));
    hideFromAssistiveTools(chevron);
    labelRow->addWidget(chevron, 0, Qt::AlignVCenter);
    verseLayout->addLayout(labelRow);
    verseLayout->addSpacing(6);
    m_verseText = new TextBlock;
    m_verseText->setObjectName(QStringLiteral("verseText"));
    verseLayout->addWidget(m_verseText);
    verseLayout->addSpacing(6);
    m_verseRef = new TextBlock;
    m_verseRef->setObjectName(QStringLiteral("verseRef"));
    verseLayout->addWidget(m_verseRef);
    m_verseCard->freezeContent();
    connect(m_verseCard, &QAbstractButton::clicked, this, &TodaySheet::pressVerse);
    column.add(m_verseCard, 18);

    auto* feastCard = new Card({.border = ThemeColor::Line, .radius = kRadiusButton});
    feastCard->setObjectName(QStringLiteral("feastCard"));
    auto* feastLayout = new QHBoxLayout(feastCard);
    feastLayout->setContentsMargins(14, 14, 14, 14);
    feastLayout->setSpacing(kGapTile);
    m_feastTile = new GlyphTile(QString(), ThemeColor::Gold, kTileLarge, kTileLargeGlyph);
    feastLayout->addWidget(m_feastTile, 0, Qt::AlignVCenter);
    m_feastLabel = new TextBlock;
    m_feastLabel->setObjectName(QStringLiteral("feastLabel"));
    m_feastName = new TextBlock;
    m_feastName->setObjectName(QStringLiteral("feastName"));
    feastLayout->addWidget(stacked({m_feastLabel, m_feastName}, {0, 1}), 1, Qt::AlignVCenter);
    // Right-aligned and kept from wrapping, so the count and its unit stay on one line at the
    // card's right edge.
    m_feastDays = new TextBlock({}, Qt::AlignRight);
    m_feastDays->setObjectName(QStringLiteral("feastDays"));
    m_feastDays->setWrapping(false);
    feastLayout->addWidget(m_feastDays, 0, Qt::AlignVCenter);
    column.add(feastCard, 14);

    // Filled once here so the sheet has content before its first show; showEvent refreshes again
    // when it appears.
    refresh();
}

TodaySheet::~TodaySheet() = default;

void TodaySheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A tick that is already held means the sheet was shown again without being hidden in between,
    // so it neither refreshes nor subscribes a second time.
    if (m_tick.isActive()) return;
    // Built, or hidden, a while ago: it shows the present moment from its first frame.
    refresh();
    m_tick = m_services.ticker.subscribeTick([this] { tick(); });
}

void TodaySheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Dropping the subscription stops all ticks while the sheet is hidden; the next showEvent
    // refreshes and subscribes again.
    m_tick.reset();
}

void TodaySheet::tick()
{
    const QDateTime now = m_services.clock.now();
    // Only the clock follows the seconds; the rest changes with the day (the clock goes at midnight).
    if (localDate(now) != m_refreshedOn)
        refresh();
    else
        showTime(now);
}

void TodaySheet::showTime(const QDateTime& now)
{
    // A hidden clock, on a day other than today or on a dial with a digital centre, is not redrawn
    // each second.
    if (!m_clock->isVisibleTo(this)) return;
    const QTime t = now.toLocalTime().time();
    TextStyle seconds = textStyle(kTextSheetTitle, ThemeColor::InkDim, kSemiBold);
    // Tabular digits: the seconds keep their width, so the line does not wobble as they count.
    seconds.tabular = true;
    TextStyle minutes = textStyle(kTextClock, ThemeColor::Ink, kBold, 0, 1);
    minutes.tabular = true;
    // Example: at 09:05:07 this gives "09:05" in the large clock style, a 4 px spacer, then ":07"
    // in the smaller dimmed style.
    m_clock->setRuns(
        {TextRun{.text = twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()), .style = minutes},
         TextRun::spacer(4), TextRun{.text = QLatin1Char(':') + twoDigits(t.second()), .style = seconds}});
}

void TodaySheet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) refresh();
}

void TodaySheet::refresh()
{
    const Translator& tr = m_services.language.translator();
    const QDateTime now = m_services.clock.now();
    // The day shown comes from viewDate, and only the clock follows the present moment. A sheet
    // opened for another day therefore keeps that day and hides its clock.
    const QDate day = localDate(m_viewDate);

    // Stored first, so that tick compares the present day against the day this refresh actually
    // used.
    m_refreshedOn = localDate(now);
    const bool isToday = day == m_refreshedOn;
    // Dials with a digital time in their centre already show it; a second clock would only repeat it.
    const bool showClock = isToday && m_face.center != Center::DigitalCross;
    m_clock->setVisible(showClock);
    // Named once; the seconds are its value, read when asked, not a new name every second.
    if (showClock) markAsValue(m_clock, tr.t(u"desktop.currentTime"));
    showTime(now);

    m_dateLine->setPlain(tr.t(u"date.ymd", {{QStringLiteral("y"), day.year()},
                                            {QStringLiteral("m"), day.month()},
                                            {QStringLiteral("d"), day.day()}}),
                         textStyle(kTextLead, ThemeColor::Ink, kSemiBold));
    const CalendarChoices calendar = calendarChoices(m_services.store.settings());
    // seasonOfMonth takes a zero-based month, hence the minus one; the hemisphere setting is
    // passed along with it.
    const Season& season = seasonOfMonth(day.month() - 1, calendar.hemisphere);
    // dayOfWeek gives 1 for Monday through 7 for Sunday, and % 7 turns Sunday into 0. The
    // weekday.full array is therefore read Sunday first: Wednesday (3) reads index 3, and Sunday
    // (7) reads index 0.
    const QString weekday = tr.object(u"weekday.full").toArray().at(day.dayOfWeek() % 7).toString();
    m_weekdayLine->setPlain(weekday + QStringLiteral(" \u00B7 ") +
                                tr.t(QStringLiteral("season.") + season.key),
                            textStyle(kTextNote, ThemeColor::InkDim));

    // The card always shows the verse of the day, also on dials that draw a verse of their own.
    m_verse = verseOfDay(tr, day, 0);
    m_verseLabel->setPlain(tr.t(u"today.verseLabel"),
                           textStyle(kTextOverline, ThemeColor::InkFaint, kRegular, 0, 1.5));
    m_verseText->setPlain(m_verse.text, textStyle(kTextHeader, ThemeColor::Ink, kMedium, 27));
    m_verseRef->setPlain(m_verse.ref, textStyle(kTextNote, ThemeColor::Gold));
    setAccessibleNameQuietly(m_verseCard, tr.t(u"desktop.verseCard", {{QStringLiteral("text"), m_verse.text},
                                                                      {QStringLiteral("ref"), m_verse.ref}}));

    // The next feast is counted from the shown day. Example: a day of 4/18 and a feast on 4/20
    // give days = 2, shown as "2" with the days word. A count of 0 switches the label to the
    // feast-today text and hides the count.
    const Feast feast = nextFeast(day, calendar);
    // Calendar days, so that a daylight-saving change in between cannot shift the count.
    const qint64 days = day.daysTo(feast.date);
    m_feastTile->setGlyph(feast.glyph, feastThemeColor(feast.color));
    m_feastLabel->setPlain(tr.t(days == 0 ? u"today.festToday" : u"today.nextFest"),
                           textStyle(kTextOverline, ThemeColor::InkFaint, kRegular, 0, 1));
    m_feastName->setRuns({TextRun{.text = tr.t(QStringLiteral("fest.%1.name").arg(feast.key)),
                                  .style = textStyle(kTextLead, ThemeColor::Ink, kSemiBold)},
                          TextRun{.text = QStringLiteral(" ") + shortDate(feast.date),
                                  .style = textStyle(kTextBody, ThemeColor::Gold)}});
    m_feastDays->setVisible(days != 0);
    m_feastDays->setRuns(
        {TextRun{.text = QString::number(days), .style = textStyle(kTextHeading, ThemeColor::Gold, kBold)},
         TextRun{.text = QStringLiteral(" ") + tr.t(u"today.days"),
                 .style = textStyle(kTextCaption, ThemeColor::InkDim)}});
}

void TodaySheet::pressVerse()
{
    // The host may delete this sheet from inside the call, so the call works on copies.
    const std::function<void(const Verse&)> onPress = m_onVersePress;
    const Verse verse = m_verse;
    // When no callback was given, a press does nothing.
    if (onPress) onPress(verse);
}

} // namespace hl
