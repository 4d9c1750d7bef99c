#include "screens/calendar/day_view.h"

#include "ui/glyph_tile.h"

#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "dial/glyphs.h"
#include "i18n/language_context.h"
#include "scene/scene_render.h"
#include "screens/calendar/calendar_model.h"
#include "screens/calendar/calendar_widgets.h"
#include "settings/settings_store.h"
#include "util/css_color.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace hl {

namespace {

constexpr int kIconBox = 26;
constexpr int kIconSize = 22;


// Qt's rich text gives a block a least line height in px, which is how the verse keeps its 25 px lines.
QString withLineHeight(const QString& text, int px)
{
    QString html = text.toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    return QStringLiteral("<div style=\"line-height:%1px\">%2</div>").arg(px).arg(html);
}

QLabel* wrappingLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ReminderRow::ReminderRow(const QString& id, const QString& title, const QString& subLine,
                         const ThemePalette& palette, QWidget* parent)
    : QAbstractButton(parent)
    , m_id(id)
    , m_title(wrappingLabel(this))
    , m_sub(wrappingLabel(this))
    , m_line(cssColor(palette.line))
    , m_focus(cssColor(palette.gold))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setText(title);
    setLabelFont(m_title, 15, 500);
    setTextColor(m_title, cssColor(palette.ink));
    // An emptied title still keeps its line, so the time sits where it always does.
    m_title->setMinimumHeight(m_title->fontMetrics().height());
    m_sub->setText(subLine);
    setLabelFont(m_sub, 12);
    setTextColor(m_sub, cssColor(palette.inkFaint));
    texts->addWidget(m_title);
    texts->addWidget(m_sub);
    row->addLayout(texts, 1);
    auto* chevron = new QLabel(QStringLiteral("\u203a"), this);
    setLabelFont(chevron, 18);
    setTextColor(chevron, cssColor(palette.inkFaint));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    for (QLabel* label : {m_title, m_sub, chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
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

void ReminderRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isDown()) p.setOpacity(0.7);
    p.setPen(QPen(hasFocus() ? m_focus : m_line, hasFocus() ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 12, 12);
}

void ReminderRow::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

DayView::DayView(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_back = new TextButton(QString(), this);
    column->addWidget(m_back, 0, Qt::AlignLeft);
    column->addSpacing(6);
    m_heading = wrappingLabel(this);
    setLabelFont(m_heading, 22, 700);
    column->addWidget(m_heading);
    column->addSpacing(2);
    m_sub = wrappingLabel(this);
    setLabelFont(m_sub, 14);
    column->addWidget(m_sub);

    m_feastRow = new QWidget(this);
    auto* feast = new QHBoxLayout(m_feastRow);
    feast->setContentsMargins(0, 12, 0, 0);
    feast->setSpacing(8);
    m_feastIcon = new GlyphTile(QString(), QString(), kIconBox, kIconSize, m_feastRow);
    feast->addWidget(m_feastIcon, 0, Qt::AlignVCenter);
    m_feastName = new QLabel(m_feastRow);
    m_feastName->setWordWrap(true);
    m_feastName->setTextFormat(Qt::RichText);
    setLabelFont(m_feastName, 15, 600);
    feast->addWidget(m_feastName, 1, Qt::AlignVCenter);
    column->addWidget(m_feastRow);

    column->addSpacing(14);
    m_verseCard = new RoundedPanel(this);
    auto* card = new QVBoxLayout(m_verseCard);
    card->setContentsMargins(14, 14, 14, 14);
    card->setSpacing(0);
    m_verseLabel = wrappingLabel(m_verseCard);
    setLabelFont(m_verseLabel, 11, 400, 1.5);
    card->addWidget(m_verseLabel);
    card->addSpacing(5);
    m_verseText = new QLabel(m_verseCard);
    m_verseText->setWordWrap(true);
    m_verseText->setTextFormat(Qt::RichText);
    setLabelFont(m_verseText, 16, 500);
    card->addWidget(m_verseText);
    card->addSpacing(5);
    m_verseRef = wrappingLabel(m_verseCard);
    setLabelFont(m_verseRef, 13);
    card->addWidget(m_verseRef);
    column->addWidget(m_verseCard);

    column->addSpacing(18);
    m_section = wrappingLabel(this);
    setLabelFont(m_section, 11, 400, 1.5);
    column->addWidget(m_section);
    column->addSpacing(8);
    m_empty = wrappingLabel(this);
    m_empty->setContentsMargins(0, 6, 0, 6);
    setLabelFont(m_empty, 14);
    column->addWidget(m_empty);
    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    column->addWidget(m_list);
    column->addSpacing(6);
    m_add = new TextButton(QString(), this);
    column->addWidget(m_add);
    column->addStretch(1);

    connect(m_back, &QAbstractButton::clicked, this, &DayView::backRequested);
    connect(m_add, &QAbstractButton::clicked, this, &DayView::addRequested);
    setThemePalette(m_palette);
}

void DayView::showDay(QDate day)
{
    m_day = day;
    if (!day.isValid()) return;
    const Translator& tr = m_services.language.translator();
    m_back->setText(tr.t(u"calendar.backMonth"));
    m_back->setAccessibleName(withoutLeadingGlyph(m_back->text()));
    m_heading->setText(formatYmd(day, tr));
    const CalendarChoices calendar = calendarChoices(m_services.store.settings());
    const Season& season = seasonOfMonth(day.month() - 1, calendar.hemisphere);
    m_sub->setText(weekdayName(day, tr) + QStringLiteral(" · ") +
                   tr.t(QStringLiteral("season.") + season.key));

    m_feastText.clear();
    for (const Feast& feast : feastsOfYear(day.year(), calendar)) {
        if (feast.date != day) continue;
        const QString name = tr.t(QStringLiteral("fest.") + feast.key + QStringLiteral(".name"));
        m_feastText = name + QLatin1Char(' ') + feast.en;
        static_cast<GlyphTile*>(m_feastIcon)->setGlyph(feast.glyph, m_palette.feastColor(feast.color));
        m_feastName->setText(
            QStringLiteral("%1 <span style=\"color:%2\">%3</span>")
                .arg(name.toHtmlEscaped(), cssColor(m_palette.gold).name(), feast.en.toHtmlEscaped()));
        break;
    }
    m_feastRow->setVisible(!m_feastText.isEmpty());

    m_verseLabel->setText(tr.t(u"calendar.dayVerse"));
    const Verse verse = verseOfDay(tr, day, 0);
    m_verse = verse.text;
    m_verseText->setText(withLineHeight(verse.text, 25));
    m_verseRef->setText(verse.ref);

    m_section->setText(tr.t(u"calendar.reminders"));
    m_empty->setText(tr.t(u"calendar.empty"));
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        // A row may be the sender of what led here, so it goes once its signal has returned.
        if (QWidget* row = item->widget()) {
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
    const QList<Reminder> ofDay = remindersOfDay(m_services.store.settings().reminders, localDateKey(day));
    for (const Reminder& reminder : ofDay) {
        const QString subLine = reminderSubLine(reminder, tr);
        auto* row = new ReminderRow(reminder.id, reminder.title, subLine, m_palette, m_list);
        // The row is read as one control: its title, then its time and repeat.
        row->setAccessibleName(
            reminder.title.isEmpty() ? subLine : reminder.title + tr.t(u"desktop.listSeparator") + subLine);
        connect(row, &QAbstractButton::clicked, this, [this, id = reminder.id] { emit reminderOpened(id); });
        m_listLayout->addWidget(row);
    }
    m_empty->setVisible(ofDay.isEmpty());
    m_list->setVisible(!ofDay.isEmpty());
    // The rows were made after the add button, so put them before it in the Tab order.
    QWidget* previous = m_back;
    for (ReminderRow* row : rows()) {
        setTabOrder(previous, row);
        previous = row;
    }
    setTabOrder(previous, m_add);
    m_add->setText(tr.t(u"calendar.add"));
    m_add->setAccessibleName(withoutLeadingGlyph(m_add->text()));
}

void DayView::setThemePalette(const ThemePalette& palette)
{
    m_palette = palette;
    m_back->setLook({.textPx = 15, .text = cssColor(palette.gold), .radius = 6, .align = Qt::AlignLeft});
    setTextColor(m_heading, cssColor(palette.ink));
    setTextColor(m_sub, cssColor(palette.inkDim));
    setTextColor(m_feastName, cssColor(palette.ink));
    m_verseCard->setLook(cssColor(palette.face), QColor(), 12);
    setTextColor(m_verseLabel, cssColor(palette.inkFaint));
    setTextColor(m_verseText, cssColor(palette.ink));
    setTextColor(m_verseRef, cssColor(palette.gold));
    setTextColor(m_section, cssColor(palette.inkFaint));
    setTextColor(m_empty, cssColor(palette.inkFaint));
    m_add->setLook({.textPx = 15,
                    .weight = 600,
                    .text = cssColor(palette.gold),
                    .border = cssColor(palette.gold),
                    .radius = 12,
                    .padding = QMargins(14, 14, 14, 14)});
    // The rows, the feast's icon and name carry colours of their own.
    if (m_day.isValid()) refresh();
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
    return m_verse;
}

QString DayView::verseReference() const
{
    return m_verseRef->text();
}

bool DayView::isEmptyShown() const
{
    return !m_empty->isHidden();
}

QList<ReminderRow*> DayView::rows() const
{
    return m_list->findChildren<ReminderRow*>(Qt::FindDirectChildrenOnly);
}

} // namespace hl
