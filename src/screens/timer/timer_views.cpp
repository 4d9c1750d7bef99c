/*
 * Builds the prayer timer's three widgets: the sheet that offers presets or shows the running
 * countdown, the done dialog, and the compact indicator pill. None of them counts time; they emit
 * signals when pressed and are given the remaining seconds through showRemaining. Each keeps a
 * reference to the language context and sets all its texts in retranslate, which runs once at
 * construction and again on every LanguageChange event. The sheet and the done view share the
 * title and sub-line helper, and formatCountdown gives the mm:ss text that both the sheet and the
 * indicator show. The indicator fixes its width from the widest preset time for the current font,
 * and it renews its accessible names only when the count of whole minutes changes.
 */
#include "screens/timer/timer_views.h"

#include "i18n/language_context.h"
#include "ui/accessible_parts.h"
#include "ui/button.h"
#include "ui/card.h"
#include "ui/column.h"
#include "ui/flow_layout.h"
#include "ui/text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace hl {

namespace {

using namespace metrics;

// The dove glyph, shown large in the done view and small at the front of the indicator.
const QString kDove = QStringLiteral("\U0001F54A");

// Takes the style by value and returns the altered copy, so the caller's style is untouched; the
// tabular flag gives every digit the same advance width.
TextStyle tabular(TextStyle style)
{
    style.tabular = true;
    return style;
}

TextStyle countdownStyle()
{
    return tabular(textStyle(kTextCountdown, ThemeColor::Ink, kBold, 0, 2));
}

// Title, then the sub-line 6 px below it and 18 px above what follows.
std::pair<TextBlock*, TextBlock*> addTitleAndSub(ColumnLayout& column)
{
    auto* title = new TextBlock(QString(), textStyle(kTextGlyph, ThemeColor::Ink, kBold), Qt::AlignHCenter);
    title->setObjectName(QStringLiteral("title"));
    column.add(title);
    markDialogTitle(title);
    auto* sub =
        new TextBlock(QString(), textStyle(kTextNote, ThemeColor::InkDim, kRegular, 20), Qt::AlignHCenter);
    sub->setObjectName(QStringLiteral("subLine"));
    markDialogMessage(sub);
    column.add(sub, 6);
    column.space(18);
    // Both blocks start empty; the caller keeps the pointers and fills the texts in its
    // retranslate.
    return {title, sub};
}

} // namespace

QString formatCountdown(int seconds)
{
    // Negative input counts as zero. Minutes are never folded into hours and are padded to at
    // least two digits, so 125 gives "02:05", 3600 gives "60:00" and 6000 gives "100:00".
    const int s = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// TimerSheetView

TimerSheetView::TimerSheetView(const LanguageContext& language, QWidget* parent)
    : QWidget(parent)
    , m_language(language)
{
    ColumnLayout column(this);
    std::tie(m_title, m_sub) = addTitleAndSub(column);

    m_presetRow = new QWidget;
    auto* flow = new FlowLayout(m_presetRow, kGapItems, 0.30, Qt::AlignHCenter);
    // The cards are appended to m_presets and m_presetUnits in step with kPrayerPresets, so the
    // same index names the same preset in all three; retranslate depends on this.
    for (const int minutes : kPrayerPresets) {
        auto* preset = new PressableCard(
            {.fill = ThemeColor::Face, .border = ThemeColor::Line, .radius = kRadiusButton});
        auto* layout = new QVBoxLayout(preset);
        layout->setContentsMargins(4, 16, 4, 16);
        layout->setSpacing(kGapTight);
        layout->addWidget(new TextBlock(QString::number(minutes),
                                        textStyle(kTextHeading, ThemeColor::Ink, kBold), Qt::AlignHCenter));
        // The unit label is left empty here, and retranslate writes the word for minutes into it.
        auto* unit = new TextBlock(QString(), textStyle(kTextOverline, ThemeColor::InkDim), Qt::AlignHCenter);
        layout->addWidget(unit);
        m_presetUnits << unit;
        preset->freezeContent();
        // The minutes are captured by value, so each card emits its own length rather than the
        // last one of the loop.
        connect(preset, &QAbstractButton::clicked, this, [this, minutes] { emit presetPicked(minutes); });
        flow->addWidget(preset);
        m_presets << preset;
    }
    column.add(m_presetRow);

    m_runningPanel = new QWidget;
    ColumnLayout running(m_runningPanel);
    // Shows "00:00" until the first showRemaining call.
    m_countdown = new TextBlock(formatCountdown(0), countdownStyle(), Qt::AlignHCenter);
    m_countdown->setObjectName(QStringLiteral("countdown"));
    m_countdown->setCounting(true);
    markAsValue(m_countdown, QString());
    running.add(m_countdown);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGapItems);
    m_close = new Button(ButtonStyle::quiet());
    m_stop = new Button(ButtonStyle::primary());
    // Equal stretch factors make Close and Stop share the row's width evenly.
    row->addWidget(m_close, 1);
    row->addWidget(m_stop, 1);
    connect(m_close, &QAbstractButton::clicked, this, &TimerSheetView::closePressed);
    connect(m_stop, &QAbstractButton::clicked, this, &TimerSheetView::stopPressed);
    running.add(buttons, 20);
    column.add(m_runningPanel);
    // Runs only after every widget exists. Because m_running is still false, this also sets the
    // idle sub-line, and showRunning(false) then hides the running panel.
    retranslate();
    showRunning(false);
}

void TimerSheetView::showRunning(bool running)
{
    // Kept so that retranslate can reapply the sub-line that matches the current state.
    m_running = running;
    m_sub->setPlain(m_language.t(running ? u"timer.runningSub" : u"timer.pickSub"));
    // At any moment exactly one of the preset row and the running panel is visible.
    m_presetRow->setVisible(!running);
    m_runningPanel->setVisible(running);
}

void TimerSheetView::showRemaining(int seconds)
{
    m_countdown->setPlain(formatCountdown(seconds));
}

QAbstractButton* TimerSheetView::closeButton() const
{
    return m_close;
}

QAbstractButton* TimerSheetView::stopButton() const
{
    return m_stop;
}

void TimerSheetView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void TimerSheetView::retranslate()
{
    m_title->setPlain(m_language.t(u"timer.title"));
    markAsValue(m_countdown, m_language.t(u"desktop.timeLeft"));
    // Picks the sub-line key again for the current state, running or idle, in the new language.
    showRunning(m_running);
    const QString unit = m_language.t(u"timer.min");
    for (qsizetype i = 0; i < m_presets.size(); ++i) {
        m_presetUnits[i]->setPlain(unit);
        // The accessible name is the preset number, a space and the unit word; for index 2 that is
        // 15 followed by the unit.
        m_presets[i]->setAccessibleName(QStringLiteral("%1 %2").arg(kPrayerPresets[i]).arg(unit));
    }
    m_close->setText(m_language.t(u"common.close"));
    m_stop->setText(m_language.t(u"timer.stop"));
}

// TimerDoneView

TimerDoneView::TimerDoneView(const LanguageContext& language, QWidget* parent)
    : QWidget(parent)
    , m_language(language)
{
    ColumnLayout column(this);
    auto* dove = new TextBlock(kDove, textStyle(kTextClock, ThemeColor::Gold), Qt::AlignHCenter);
    // The dove is decorative, so assistive tools skip it and read the title first.
    hideFromAssistiveTools(dove);
    column.add(dove);
    column.space(6);
    // The shared sub-line slot holds the amen text in this view.
    std::tie(m_title, m_amen) = addTitleAndSub(column);
    m_done = new Button(ButtonStyle::primary());
    connect(m_done, &QAbstractButton::clicked, this, &TimerDoneView::donePressed);
    column.add(m_done);
    retranslate();
}

QAbstractButton* TimerDoneView::doneButton() const
{
    return m_done;
}

void TimerDoneView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void TimerDoneView::retranslate()
{
    m_title->setPlain(m_language.t(u"timer.doneTitle"));
    m_amen->setPlain(m_language.t(u"timer.doneAmen"));
    m_done->setText(m_language.t(u"common.done"));
}

// TimerIndicator

TimerIndicator::TimerIndicator(const LanguageContext& language, QWidget* parent)
    : QWidget(parent)
    , m_language(language)
{
    setObjectName(QStringLiteral("timerIndicator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pill = new PressableCard({.fill = ThemeColor::Panel, .border = ThemeColor::Line, .radius = kRadiusPill},
                               0.8);
    auto* row = new QHBoxLayout(m_pill);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    // The dove and the time share one baseline, as text in a row does.
    m_time = new TextBlock;
    m_time->setObjectName(QStringLiteral("indicatorTime"));
    // Wrapping is off so the time stays on one line and keeps the width that fixSize measures.
    m_time->setWrapping(false);
    m_time->setCounting(true);
    // Mouse events pass through the time to the pill underneath, so a click on the figures reopens
    // the sheet.
    m_time->setAttribute(Qt::WA_TransparentForMouseEvents);
    markAsValue(m_time, QString());
    row->addWidget(m_time, 0, Qt::AlignVCenter);
    m_stop = new PressableCard({.radius = 6});
    auto* stopLayout = new QHBoxLayout(m_stop);
    stopLayout->setContentsMargins(0, 0, 0, 0);
    // The two leading spaces set the gap between the time and the cross inside the small stop
    // card.
    auto* cross = new TextBlock(QStringLiteral("  \u2715"), textStyle(kTextCaption, ThemeColor::InkDim));
    hideFromAssistiveTools(cross);
    cross->setWrapping(false);
    stopLayout->addWidget(cross);
    m_stop->freezeContent();
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
    connect(m_pill, &QAbstractButton::clicked, this, &TimerIndicator::openPressed);
    connect(m_stop, &QAbstractButton::clicked, this, &TimerIndicator::stopPressed);
    layout->addWidget(m_pill);
    // m_seconds is still 0 at this point, so no minute turns and showRemaining does not
    // retranslate; the explicit retranslate call sets the names, and fixSize measures last, once
    // the runs exist.
    showRemaining(0);
    retranslate();
    fixSize();
}

namespace {

/// Whole minutes left, a started one counted whole.
int minutesLeft(int seconds)
{
    // Rounds up: 61 gives 2, 60 gives 1, and 0 or any negative value gives 0.
    return (std::max(0, seconds) + 59) / 60;
}

QList<TextRun> indicatorRuns(int seconds)
{
    // Three runs, in order: the dove, a 6 px spacer and the time. timeText relies on the time
    // being the last run.
    return {TextRun{.text = kDove, .style = textStyle(kTextNote, ThemeColor::Gold)}, TextRun::spacer(6),
            TextRun{.text = formatCountdown(seconds),
                    .style = tabular(textStyle(kTextBody, ThemeColor::Ink, kSemiBold))}};
}

} // namespace

void TimerIndicator::showRemaining(int seconds)
{
    // Compares against the old m_seconds before it is overwritten. Going from 121 to 120 turns 3
    // into 2 and triggers retranslate; going from 120 to 119 stays at 2 and does not.
    const bool minuteTurned = minutesLeft(seconds) != minutesLeft(m_seconds);
    m_seconds = seconds;
    m_time->setRuns(indicatorRuns(seconds));
    // The names count whole minutes: looked up and formatted again only when that count changes.
    if (minuteTurned) retranslate();
}

void TimerIndicator::fixSize()
{
    // Tabular figures make every time as wide as any other of as many digits; the longest preset has two
    // digits of minutes.
    m_time->setMinimumSize(0, 0);
    m_time->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The largest preset is 30, so the time is measured as 1800 seconds, which reads "30:00".
    m_time->setRuns(indicatorRuns(std::ranges::max(kPrayerPresets) * 60));
    m_time->setFixedSize(m_time->sizeHint());
    // Puts the real time back after the measurement; the fixed size set above stays in place.
    m_time->setRuns(indicatorRuns(m_seconds));
    // Resizes the whole indicator to fit the newly fixed time.
    adjustSize();
}

QAbstractButton* TimerIndicator::openButton() const
{
    return m_pill;
}

QAbstractButton* TimerIndicator::stopButton() const
{
    return m_stop;
}

QString TimerIndicator::timeText() const
{
    // Returns an empty string when no runs have been set.
    return m_time->runs().isEmpty() ? QString() : m_time->runs().back().text;
}

void TimerIndicator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
    // A language may bring the fonts of its script, and with them other widths.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) fixSize();
}

void TimerIndicator::retranslate()
{
    // The name counts whole minutes, so it changes once a minute; the seconds are the time's value.
    const int minutes = minutesLeft(m_seconds);
    // For example, 90 seconds rounds up to 2, which gives "2 " followed by the minutes word; that
    // text fills the time placeholder of the pill's name.
    const QString left = QStringLiteral("%1 %2").arg(minutes).arg(m_language.t(u"timer.min"));
    setAccessibleNameQuietly(m_pill,
                             m_language.t(u"desktop.timerIndicator", {{QStringLiteral("time"), left}}));
    setAccessibleNameQuietly(m_stop, m_language.t(u"desktop.timerStop"));
    markAsValue(m_time, m_language.t(u"desktop.timeLeft"));
}

} // namespace hl
