/*
 * Builds a read-only guide page inside a PageColumn. The page holds a how-to passage, the current
 * year's feasts, the prayer hours and the program's keys, all as styled text blocks. The
 * constructor wraps the PageColumn in a margin-free layout and calls rebuild. rebuild deletes the
 * previous content widget and its row lists, then makes them again from the language context, the
 * clock's year and the store's calendar choices, and restores the scroll position on a queued
 * call. paintEvent fills the theme background and queues one rebuild when the clock's year no
 * longer matches the listed one. changeEvent rebuilds on a language change. While the screen is
 * shown, it filters every key press in the application and turns the plain scroll keys into
 * scroll-bar actions for its own window.
 */
#include "screens/guide/guide_screen.h"

#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "i18n/language_context.h"
#include "platform/clock.h"
#include "settings/settings_store.h"
#include "ui/column.h"
#include "ui/glyph_tile.h"
#include "ui/list_row.h"
#include "ui/page_column.h"
#include "ui/text.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace hl {

namespace {

using namespace metrics;

// Makes a text block from the runs and gives it an object name, so a line such as "line1" can be
// found by name. The block has no parent until the caller adds it to a layout.
TextBlock* line(const char* name, QList<TextRun> runs)
{
    auto* block = new TextBlock(std::move(runs));
    block->setObjectName(QString::fromLatin1(name));
    return block;
}

// Month first with no zero padding: April 20 gives "4 / 20".
QString dateText(const QDate& date)
{
    // Spaces around the slash, unlike the sheets' 4/20.
    return QStringLiteral("%1 / %2").arg(date.month()).arg(date.day());
}

QString hourText(int hour)
{
    // Pads to two digits: 6 gives "06:00" and 15 gives "15:00".
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

// Writes each combination in the platform's native key names and joins them with " / ", so two
// combinations read "A / B".
QString keys(std::initializer_list<QKeyCombination> combinations)
{
    QStringList names;
    for (const QKeyCombination& c : combinations)
        names << QKeySequence(c).toString(QKeySequence::NativeText);
    return names.join(QStringLiteral(" / "));
}

/// The keys of the program, each with what it does: the same everywhere but for the scroll keys, which
/// work where there is something to scroll.
struct KeyRow {
    // Text that is already formatted and is shown as it stands.
    QString keys;
    // A translation key, looked up on each rebuild so the description follows the language.
    const char16_t* what;
};

// The order of this list is the order of the lines on screen, twelve rows in all. The list is made
// anew on each rebuild, so the key names are written again each time.
std::vector<KeyRow> programKeys()
{
    // The arrows are one literal string rather than four native key names.
    const QString arrows = QStringLiteral("← ↑ → ↓");
    return {
        {keys({Qt::Key_Tab, QKeyCombination(Qt::ShiftModifier, Qt::Key_Tab)}), u"guide.keyTab"},
        {keys({Qt::Key_Enter, Qt::Key_Space}), u"guide.keyEnter"},
        {arrows, u"guide.keyArrows"},
        {keys({QKeyCombination(Qt::ShiftModifier, Qt::Key_Enter)}), u"guide.keyCalendar"},
        {keys({Qt::Key_Escape}), u"guide.keyEscape"},
        {keys({QKeyCombination(Qt::AltModifier, Qt::Key_Left)}), u"guide.keyBack"},
        {keys({Qt::Key_F1}), u"guide.keyHelp"},
        {keys({QKeyCombination(Qt::ControlModifier, Qt::Key_Comma)}), u"guide.keySettings"},
        {keys({QKeyCombination(Qt::ControlModifier, Qt::Key_D)}), u"guide.keyDesk"},
        {keys({QKeyCombination(Qt::ControlModifier, Qt::Key_Equal),
               QKeyCombination(Qt::ControlModifier, Qt::Key_Minus),
               QKeyCombination(Qt::ControlModifier, Qt::Key_0)}),
         u"guide.keyZoom"},
        {keys({Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}), u"guide.keyScroll"},
        {keys({QKeyCombination(Qt::ControlModifier, Qt::Key_Q)}), u"guide.keyQuit"},
    };
}

} // namespace

// m_page is created in the initializer list because rebuild, called last, reads its scroll bar and
// column.
GuideScreen::GuideScreen(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_page(new PageColumn(kColumnMaxWidth, this))
{
    setObjectName(QStringLiteral("guideScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // These margins apply to the inner column that holds the content, not to the outer layout,
    // which has none.
    m_page->columnLayout()->setContentsMargins(20, 12, 20, 20);
    rebuild();
}

GuideScreen::~GuideScreen() = default;

QWidget* GuideScreen::column() const
{
    return m_page->column();
}

// The order matters: read the scroll position, drop the old content, rebuild, then restore the
// position after layout.
void GuideScreen::rebuild()
{
    // Clearing the flag first lets a later paint queue another rebuild if the year moves on again.
    m_rebuildPending = false;
    // The value is read before the old content goes, because removing it can shrink the scroll
    // range and clamp the value.
    const int scrolled = m_page->verticalScrollBar()->value();
    // On the first call m_content is null and delete does nothing. Later it takes every row with
    // it, which is why the three lists are cleared next; otherwise they would hold deleted
    // widgets.
    delete m_content;
    m_feastRows.clear();
    m_prayerCards.clear();
    m_keyRows.clear();

    const LanguageContext& lang = m_services.language;
    // The year is taken from the clock's local date, and paintEvent compares against this same
    // value.
    m_year = localDate(m_services.clock.now()).year();

    m_content = new QWidget(m_page->column());
    ColumnLayout col(m_content);
    col.add(line("howTo", {{.text = lang.t(u"guide.howTo"),
                            .style = textStyle(kTextSheetTitle, ThemeColor::Ink, kBold)}}));
    col.add(line("howToBody", {{.text = lang.t(u"guide.howToBody"),
                                .style = textStyle(kTextBody, ThemeColor::Ink, kRegular, 24)}}),
            8);
    col.add(line("tip", {{.text = lang.t(u"guide.tip"),
                          .style = textStyle(kTextNote, ThemeColor::InkDim, kRegular, 21)}}),
            12);
    // The year fills the "y" placeholder of the section title.
    col.add(line("festSection", {{.text = lang.t(u"guide.festSection", {{QStringLiteral("y"), m_year}}),
                                  .style = textStyle(kTextLead, ThemeColor::Ink, kBold)}}),
            28);
    col.space(10);

    // The feasts depend on the calendar choices in the settings as well as on the year.
    for (const Feast& feast : feastsOfYear(m_year, calendarChoices(m_services.store.settings()))) {
        // Each feast's texts come from the keys "fest.<key>.name" and "fest.<key>.desc".
        const QString key = QStringLiteral("fest.") + feast.key;
        const TextStyle name = textStyle(kTextBody, ThemeColor::Ink, kSemiBold);
        // The date copies the name's style and changes only the colour, so both runs share a size
        // and weight.
        TextStyle date = name;
        date.color = ThemeColor::Gold;
        auto* texts =
            stacked({line("line1", {{.text = lang.t(key + QStringLiteral(".name")) + u' ', .style = name},
                                    {.text = dateText(feast.date), .style = date}}),
                     line("line2", {{.text = feast.en + QStringLiteral(" · ") + lang.t(feastRuleKey(feast)),
                                     .style = textStyle(kTextOverline, ThemeColor::InkFaint)}}),
                     line("line3", {{.text = lang.t(key + QStringLiteral(".desc")),
                                     .style = textStyle(kTextNote, ThemeColor::InkDim, kRegular, 20)}})},
                    {0, 0, 2});
        Card* row = listRow(new GlyphTile(feast.glyph, feastThemeColor(feast.color), kTilePx, kGlyphPx),
                            texts, RowFrame::Rule, kPadCard);
        // Rows are named "feast_<key>", so each one can be found by its feast.
        row->setObjectName(QStringLiteral("feast_") + feast.key);
        col.add(row);
        m_feastRows << row;
    }

    col.add(line("prayerSection", {{.text = lang.t(u"guide.prayerSection"),
                                    .style = textStyle(kTextLead, ThemeColor::Ink, kBold)}}),
            28);
    col.space(10);
    for (const PrayerHour& hour : prayerHours()) {
        const TextStyle name = textStyle(kTextLabel, ThemeColor::Ink, kSemiBold);
        auto* texts = stacked(
            {line("line1", {{.text = lang.t(QStringLiteral("prayerName.") + hour.en) + u' ', .style = name},
                            {.text = hourText(hour.hour), .style = textStyle(kTextLabel, ThemeColor::Gold)}}),
             line("line2", {{.text = hour.en, .style = textStyle(kTextCaption, ThemeColor::InkFaint)}})},
            {0, 2});
        // Prayer hours use a card frame, while feasts use a rule.
        Card* card = listRow(new GlyphTile(hour.glyph, ThemeColor::Gold, kTilePx, kGlyphPx), texts,
                             RowFrame::Card, kPadCard);
        card->setObjectName(QStringLiteral("prayer_") + hour.en);
        col.add(card);
        // The 8 px gap follows every card, including the last one.
        col.space(8);
        m_prayerCards << card;
    }

    col.add(line("keysSection", {{.text = lang.t(u"guide.keysSection"),
                                  .style = textStyle(kTextLead, ThemeColor::Ink, kBold)}}),
            28);
    col.add(line("keysIntro", {{.text = lang.t(u"guide.keysIntro"),
                                .style = textStyle(kTextNote, ThemeColor::InkDim, kRegular, 21)}}),
            8);
    col.space(4);
    for (const KeyRow& row : programKeys()) {
        // A 10 px spacer run separates the keys from what they do.
        TextBlock* keysLine =
            line("keyRow",
                 {{.text = row.keys, .style = textStyle(kTextNote, ThemeColor::Gold, kSemiBold)},
                  TextRun::spacer(10),
                  {.text = lang.t(row.what), .style = textStyle(kTextNote, ThemeColor::Ink, kRegular, 20)}});
        col.add(keysLine, 6);
        m_keyRows << keysLine;
    }

    m_page->columnLayout()->addWidget(m_content);
    // The new content is laid out on the next turn of the event loop; the reader's place is kept after it.
    QMetaObject::invokeMethod(
        this, [this, scrolled] { m_page->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
    update();
}

// m_rebuildPending keeps repeated paints from queuing more than one rebuild before the first one
// runs.
void GuideScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeColor(ThemeColor::Bg));
    // A new year may have begun since the guide was drawn; the rebuild cannot happen inside a paint.
    if (!m_rebuildPending && localDate(m_services.clock.now()).year() != m_year) {
        m_rebuildPending = true;
        QMetaObject::invokeMethod(this, &GuideScreen::rebuild, Qt::QueuedConnection);
    }
}

// The filter is installed on every show and removed on every hide, so it listens only while the
// guide is visible.
void GuideScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The guide holds nothing that takes the keys, so its scroll keys are heard wherever the focus is in its
    // window (the header's Back, as a rule).
    qApp->installEventFilter(this);
}

void GuideScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
}

// Only key presses aimed at widgets are considered. Presses bound for another window, or any press
// while a modal widget is open, pass through untouched.
bool GuideScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != window() || QApplication::activeModalWidget()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier other than the keypad flag lets the key through, so Shift+Up or Alt+Left reach
    // their usual handlers. Keys from the numeric keypad still scroll.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    QScrollBar* bar = m_page->verticalScrollBar();
    // Returning true consumes the key, so the focused widget does not also act on it. Left and
    // Right are not handled here.
    switch (key->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    default:
        return false;
    }
}

// A language change rebuilds the whole page, and rebuild keeps the reader's scroll position.
void GuideScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) rebuild();
}

} // namespace hl
