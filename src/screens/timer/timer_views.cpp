#include "screens/timer/timer_views.h"

#include "screens/sheets/sheet_parts.h"
#include "util/css_color.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace hl {

namespace {

const QString kDove = QStringLiteral("\U0001F54A");

TextBlock* centred(const QString& text, const TextStyle& style)
{
    return textBlock(text, style, Qt::AlignHCenter);
}

TextStyle tabular(TextStyle style)
{
    style.tabular = true;
    return style;
}

// Title, then the sub-line 6 px below it and 18 px above what follows.
TextBlock* addTitleAndSub(SheetColumn& column, const QString& title, const QString& sub,
                          const ThemePalette& tc)
{
    column.add(centred(title, textStyle(19, tc.ink, 700)))->setObjectName(QStringLiteral("title"));
    auto* subLine = centred(sub, textStyle(13, tc.inkDim, 400, 20));
    subLine->setObjectName(QStringLiteral("subLine"));
    column.add(subLine, 6);
    column.space(18);
    return subLine;
}

PressableFrame* goldButton(const QString& label, const ThemePalette& tc)
{
    return textButton(label, textStyle(15, tc.bg, 700), cssColor(tc.gold), QColor(), 13, cssColor(tc.ink));
}

} // namespace

QString formatCountdown(int seconds)
{
    const int s = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// TimerSheetView

TimerSheetView::TimerSheetView(const Translator& tr, const ThemePalette& tc, QWidget* parent)
    : QWidget(parent)
    , m_tr(tr)
    , m_tc(tc)
{
    SheetColumn column(this);
    m_sub = addTitleAndSub(column, tr.t(u"timer.title"), tr.t(u"timer.pickSub"), tc);

    m_presetRow = new FlowRow(0.30, 10);
    for (const int minutes : kPrayerPresets) {
        auto* preset = new PressableFrame(
            {.fill = cssColor(tc.face), .border = cssColor(tc.line), .radius = 14, .topRuleOnly = false},
            cssColor(tc.gold));
        auto* layout = new QVBoxLayout(preset);
        layout->setContentsMargins(4, 16, 4, 16);
        layout->setSpacing(2);
        layout->addWidget(centred(QString::number(minutes), textStyle(22, tc.ink, 700)));
        layout->addWidget(centred(tr.t(u"timer.min"), textStyle(11, tc.inkDim)));
        preset->freezeContent();
        preset->setAccessibleName(QStringLiteral("%1 %2").arg(minutes).arg(tr.t(u"timer.min")));
        connect(preset, &QAbstractButton::clicked, this, [this, minutes] { emit presetPicked(minutes); });
        m_presetRow->add(preset);
        m_presets << preset;
    }
    column.add(m_presetRow);

    m_runningPanel = new QWidget;
    SheetColumn running(m_runningPanel);
    m_countdown = centred(formatCountdown(0), tabular(textStyle(52, tc.ink, 700, 0, 2)));
    m_countdown->setObjectName(QStringLiteral("countdown"));
    running.add(m_countdown);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_close = textButton(tr.t(u"common.close"), textStyle(15, tc.ink, 600), QColor(), cssColor(tc.line), 13,
                         cssColor(tc.gold));
    m_stop = goldButton(tr.t(u"timer.stop"), tc);
    row->addWidget(m_close, 1);
    row->addWidget(m_stop, 1);
    connect(m_close, &QAbstractButton::clicked, this, &TimerSheetView::closePressed);
    connect(m_stop, &QAbstractButton::clicked, this, &TimerSheetView::stopPressed);
    running.add(buttons, 20);
    column.add(m_runningPanel);
    showRunning(false);
}

void TimerSheetView::showRunning(bool running)
{
    m_sub->setPlain(m_tr.t(running ? u"timer.runningSub" : u"timer.pickSub"),
                    textStyle(13, m_tc.inkDim, 400, 20));
    m_presetRow->setVisible(!running);
    m_runningPanel->setVisible(running);
}

void TimerSheetView::showRemaining(int seconds)
{
    m_countdown->setPlain(formatCountdown(seconds), tabular(textStyle(52, m_tc.ink, 700, 0, 2)));
}

QAbstractButton* TimerSheetView::closeButton() const
{
    return m_close;
}

QAbstractButton* TimerSheetView::stopButton() const
{
    return m_stop;
}

// TimerDoneView

TimerDoneView::TimerDoneView(const Translator& tr, const ThemePalette& tc, QWidget* parent)
    : QWidget(parent)
{
    SheetColumn column(this);
    column.add(centred(kDove, textStyle(40, tc.gold)));
    column.space(6);
    addTitleAndSub(column, tr.t(u"timer.doneTitle"), tr.t(u"timer.doneAmen"), tc);
    m_done = goldButton(tr.t(u"common.done"), tc);
    connect(m_done, &QAbstractButton::clicked, this, &TimerDoneView::donePressed);
    column.add(m_done);
}

QAbstractButton* TimerDoneView::doneButton() const
{
    return m_done;
}

// TimerIndicator

TimerIndicator::TimerIndicator(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("timerIndicator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    restyle(Translator(), getThemePalette(kDefaultThemeKey));
}

void TimerIndicator::restyle(const Translator& tr, const ThemePalette& tc)
{
    m_tr = tr;
    m_tc = tc;
    const bool hadFocus = m_pill && (m_pill->hasFocus() || m_stop->hasFocus());
    const bool stopHadFocus = m_stop && m_stop->hasFocus();
    delete m_pill;

    m_pill = new PressableFrame(
        {.fill = cssColor(tc.panel), .border = cssColor(tc.line), .radius = 999, .topRuleOnly = false},
        cssColor(tc.gold), 0.8);
    auto* row = new QHBoxLayout(m_pill);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    // The dove and the time share one baseline, as text in a row does.
    m_time = new TextBlock;
    m_time->setObjectName(QStringLiteral("indicatorTime"));
    m_time->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_time, 0, Qt::AlignVCenter);
    m_stop = new PressableFrame({.fill = {}, .border = {}, .radius = 6, .topRuleOnly = false},
                                cssColor(tc.inkDim));
    auto* stopLayout = new QHBoxLayout(m_stop);
    stopLayout->setContentsMargins(0, 0, 0, 0);
    m_cross = textBlock(QStringLiteral("  \u2715"), textStyle(12, tc.inkDim));
    stopLayout->addWidget(m_cross);
    m_stop->freezeContent();
    m_stop->setAccessibleName(tr.t(u"desktop.timerStop"));
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
    connect(m_pill, &QAbstractButton::clicked, this, &TimerIndicator::openPressed);
    connect(m_stop, &QAbstractButton::clicked, this, &TimerIndicator::stopPressed);
    this->layout()->addWidget(m_pill);
    showRemaining(m_seconds);
    if (hadFocus) (stopHadFocus ? m_stop : m_pill)->setFocus(Qt::OtherFocusReason);
}

void TimerIndicator::showRemaining(int seconds)
{
    m_seconds = seconds;
    const QString time = formatCountdown(seconds);
    m_time->setRuns({TextRun{.text = kDove, .style = textStyle(13, m_tc.gold)}, TextRun::spacer(6),
                     TextRun{.text = time, .style = tabular(textStyle(14, m_tc.ink, 600))}});
    m_pill->setAccessibleName(m_tr.t(u"desktop.timerIndicator", {{QStringLiteral("time"), time}}));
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
    return m_time->runs().isEmpty() ? QString() : m_time->runs().back().text;
}

} // namespace hl
