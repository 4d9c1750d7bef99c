/*
 * Builds the day page: a back link, the date heading, the weekday and season, an optional feast
 * line, a verse card, and a list of reminder rows above an add button. showDay refills every text
 * from the translator and the store for the given day and rebuilds the rows, and a language change
 * refreshes a loaded day. Each ReminderRow is a button laid out around two text blocks and a
 * chevron, sized by its layout with height for width; clicking it emits reminderOpened with its
 * id. Back and add clicks are passed on as backRequested and addRequested.
 */
#include "screens/calendar/day_view.h"

#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "i18n/language_context.h"
#include "screens/calendar/calendar_model.h"
#include "settings/settings_store.h"
#include "ui/accessible_parts.h"
#include "ui/button.h"
#include "ui/card.h"
#include "ui/column.h"
#include "ui/focus_ring.h"
#include "ui/glyph_tile.h"
#include "ui/text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace hl {

namespace {

using namespace metrics;

constexpr int kIconBox = 26;
constexpr int kIconSize = 22;

TextBlock* shown(TextBlock* block)
{
    // Text blocks let mouse events through, so presses and clicks reach the row button beneath.
    block->setAttribute(Qt::WA_TransparentForMouseEvents);
    return block;
}

} // namespace

ReminderRow::ReminderRow(const QString& id, const QString& title, const QString& subLine, QWidget* parent)
    : QAbstractButton(parent)
    , m_id(id)
    , m_title(shown(new TextBlock(title, textStyle(kTextLabel, ThemeColor::Ink, kMedium))))
    , m_sub(shown(new TextBlock(subLine, textStyle(kTextCaption, ThemeColor::InkFaint))))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Not Fixed: a box layout caps a fixed item at its size hint, which would cut a title wrapped to more
    // lines than one.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With height for width, the layout gives a row whose title wraps the taller height
    // heightForWidth reports.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadRow, kPadRow, kPadRow, kPadRow);
    row->setSpacing(kGapItems);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(kGapTight);
    // An emptied title still keeps its line, so the time sits where it always does.
    m_title->setMinimumHeight(QFontMetrics(styledFont(m_title->style(), font())).height());
    texts->addWidget(m_title);
    texts->addWidget(m_sub);
    row->addLayout(texts, 1);
    auto* chevron = shown(new TextBlock(QStringLiteral("\u203a"), textStyle(18, ThemeColor::InkFaint)));
    // The chevron is kept to one line and hidden from assistive tools.
    chevron->setWrapping(false);
    hideFromAssistiveTools(chevron);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    // Repaints on press and release so the 0.7 opacity in paintEvent follows isDown().
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

QString ReminderRow::title() const
{
    return m_title->text();
}

QString ReminderRow::subLine() const
{
    return m_sub->text();
}

QSize ReminderRow::sizeHint() const
{
    // Size hints come from the row's layout, so a wrapped title drives the row's size.
    return layout()->sizeHint();
}

QSize ReminderRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

int ReminderRow::heightForWidth(int width) const
{
    return heightAt(layout(), width);
}

void ReminderRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (isDown()) p.setOpacity(0.7);
    paintCard(p, rect(), {.border = ThemeColor::Line, .radius = kRadiusCard});
    // The ring is drawn over the card border, and only when showsFocusRing allows it.
    if (showsFocusRing(this)) paintFocusRing(p, rect(), kRadiusCard);
}

DayView::DayView(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Texts start empty; showDay sets them in the current language.
    m_back = new Button(ButtonStyle::link(ThemeColor::Gold), QString(), this);
    column->addWidget(m_back, 0, Qt::AlignLeft);
    column->addSpacing(6);
    m_heading =
        new TextBlock(QString(), textStyle(kTextHeading, ThemeColor::Ink, kBold), Qt::AlignLeft, this);
    column->addWidget(m_heading);
    markDialogTitle(m_heading);
    column->addSpacing(2);
    m_sub = new TextBlock(QString(), textStyle(kTextBody, ThemeColor::InkDim), Qt::AlignLeft, this);
    column->addWidget(m_sub);
    markDialogMessage(m_sub);

    m_feastRow = new QWidget(this);
    auto* feast = new QHBoxLayout(m_feastRow);
    feast->setContentsMargins(0, 12, 0, 0);
    feast->setSpacing(8);
    m_feastIcon = new GlyphTile(QString(), ThemeColor::Gold, kIconBox, kIconSize, m_feastRow);
    feast->addWidget(m_feastIcon, 0, Qt::AlignVCenter);
    m_feastName = new TextBlock({}, Qt::AlignLeft, m_feastRow);
    feast->addWidget(m_feastName, 1, Qt::AlignVCenter);
    column->addWidget(m_feastRow);

    column->addSpacing(14);
    auto* verseCard = new Card({.fill = ThemeColor::Face, .radius = kRadiusCard}, this);
    auto* card = new QVBoxLayout(verseCard);
    card->setContentsMargins(14, 14, 14, 14);
    card->setSpacing(0);
    m_verseLabel = overline(QString(), kTextOverline, 1.5, verseCard);
    card->addWidget(m_verseLabel);
    card->addSpacing(5);
    m_verseText = new TextBlock(QString(), textStyle(kTextLead, ThemeColor::Ink, kMedium, 25), Qt::AlignLeft,
                                verseCard);
    card->addWidget(m_verseText);
    card->addSpacing(5);
    m_verseRef = new TextBlock(QString(), textStyle(kTextNote, ThemeColor::Gold), Qt::AlignLeft, verseCard);
    card->addWidget(m_verseRef);
    column->addWidget(verseCard);

    column->addSpacing(18);
    m_section = overline(QString(), kTextOverline, 1.5, this);
    column->addWidget(m_section);
    column->addSpacing(8);
    m_empty = new TextBlock(QString(), textStyle(kTextBody, ThemeColor::InkFaint), Qt::AlignLeft, this);
    m_empty->setContentsMargins(0, 6, 0, 6);
    column->addWidget(m_empty);
    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    column->addWidget(m_list);
    column->addSpacing(6);
    ButtonStyle add = ButtonStyle::quiet(kTextLabel, 14, kRadiusCard);
    add.text = ThemeColor::Gold;
    add.border = ThemeColor::Gold;
    m_add = new Button(add, QString(), this);
    column->addWidget(m_add);
    // The stretch keeps the content at the top when the page is taller than it needs.
    column->addStretch(1);

    connect(m_back, &QAbstractButton::clicked, this, &DayView::backRequested);
    connect(m_add, &QAbstractButton::clicked, this, &DayView::addRequested);
}

void DayView::showDay(QDate day)
{
    m_day = day;
    // m_day is stored even when invalid; an invalid day then leaves the old texts as they were and
    // turns off the language refresh.
    if (!day.isValid()) return;
    const Translator& tr = m_services.language.translator();
    m_back->setText(tr.t(u"calendar.backMonth"));
    m_back->setAccessibleName(withoutLeadingGlyph(m_back->text()));
    m_heading->setPlain(formatYmd(day, tr));
    const CalendarChoices calendar = calendarChoices(m_services.store.settings());
    // The month is passed 0-based, so January is 0, together with the hemisphere from the
    // settings.
    const Season& season = seasonOfMonth(day.month() - 1, calendar.hemisphere);
    m_sub->setPlain(weekdayName(day, tr) + QStringLiteral(" · ") +
                    tr.t(QStringLiteral("season.") + season.key));

    m_feastText.clear();
    // Only the first feast on this day is used. m_feastText was cleared above, so a day with no
    // feast hides the row.
    for (const Feast& feast : feastsOfYear(day.year(), calendar)) {
        if (feast.date != day) continue;
        const QString name = tr.t(QStringLiteral("fest.") + feast.key + QStringLiteral(".name"));
        // Holds the translated name, a space and the English name; feastText() returns it.
        m_feastText = name + QLatin1Char(' ') + feast.en;
        m_feastIcon->setGlyph(feast.glyph, feastThemeColor(feast.color));
        const TextStyle nameStyle = textStyle(kTextLabel, ThemeColor::Ink, kSemiBold);
        TextStyle english = nameStyle;
        english.color = ThemeColor::Gold;
        m_feastName->setRuns({TextRun{.text = name + QLatin1Char(' '), .style = nameStyle},
                              TextRun{.text = feast.en, .style = english}});
        break;
    }
    m_feastRow->setVisible(!m_feastText.isEmpty());

    m_verseLabel->setPlain(tr.t(u"calendar.dayVerse"));
    const Verse verse = verseOfDay(tr, day, 0);
    m_verseText->setPlain(verse.text);
    m_verseRef->setPlain(verse.ref);

    m_section->setPlain(tr.t(u"calendar.reminders"));
    m_empty->setPlain(tr.t(u"calendar.empty"));
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        // A row may be the sender of what led here, so it goes once its signal has returned.
        if (QWidget* row = item->widget()) {
            row->hide();
            // Unparenting takes the row out of m_list at once, so rows() below finds only the new
            // rows even before the old ones are deleted.
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
    // Reminders are matched by the day's local date key, the same key a new reminder is saved
    // with.
    const QList<Reminder> ofDay = remindersOfDay(m_services.store.settings().reminders, localDateKey(day));
    for (const Reminder& reminder : ofDay) {
        const QString subLine = reminderSubLine(reminder, tr);
        auto* row = new ReminderRow(reminder.id, reminder.title, subLine, m_list);
        // The row is read as one control: its title, then its time and repeat.
        row->setAccessibleName(
            reminder.title.isEmpty() ? subLine : reminder.title + tr.t(u"desktop.listSeparator") + subLine);
        // The id is captured by value, so a click does not depend on the row's later state.
        connect(row, &QAbstractButton::clicked, this, [this, id = reminder.id] { emit reminderOpened(id); });
        m_listLayout->addWidget(row);
    }
    // Exactly one of the empty text and the list is visible.
    m_empty->setVisible(ofDay.isEmpty());
    m_list->setVisible(!ofDay.isEmpty());
    // The rows were made after the add button, so put them before it in the Tab order.
    QWidget* previous = m_back;
    for (ReminderRow* row : rows()) {
        setTabOrder(previous, row);
        previous = row;
    }
    // Ends the chain at the add button, giving the Tab order back, rows, add.
    setTabOrder(previous, m_add);
    m_add->setText(tr.t(u"calendar.add"));
    m_add->setAccessibleName(withoutLeadingGlyph(m_add->text()));
}

void DayView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Refreshes only after a valid day has been shown; before that there is nothing to
    // retranslate.
    if (event->type() == QEvent::LanguageChange && m_day.isValid()) refresh();
}

void DayView::focusFirst()
{
    m_back->setFocus(Qt::OtherFocusReason);
}

QAbstractButton* DayView::backButton() const
{
    return m_back;
}

QAbstractButton* DayView::addButton() const
{
    return m_add;
}

QString DayView::heading() const
{
    return m_heading->text();
}

QString DayView::subLine() const
{
    return m_sub->text();
}

QString DayView::feastText() const
{
    return m_feastText;
}

QString DayView::verseText() const
{
    return m_verseText->text();
}

QString DayView::verseReference() const
{
    return m_verseRef->text();
}

bool DayView::isEmptyShown() const
{
    // isHidden reads the widget's own flag, so this stays true after showDay even while the page
    // itself is hidden.
    return !m_empty->isHidden();
}

QList<ReminderRow*> DayView::rows() const
{
    // Direct children only, in the order they were added, which the Tab order loop in showDay
    // relies on.
    return m_list->findChildren<ReminderRow*>(Qt::FindDirectChildrenOnly);
}

} // namespace hl
