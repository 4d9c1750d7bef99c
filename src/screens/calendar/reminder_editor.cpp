#include "screens/calendar/reminder_editor.h"

#include "ui/toggle_switch.h"

#include "i18n/language_context.h"
#include "screens/calendar/calendar_widgets.h"
#include "screens/calendar/flow_layout.h"
#include "screens/calendar/time_stepper.h"
#include "util/css_color.h"

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace hl {

namespace {

constexpr int kTitleMargin = 14;
constexpr int kTitleMinHeight = 48;

// A title field as tall as its text: it grows line by line instead of scrolling inside, and the sheet
// around it scrolls to keep the cursor in sight. Tab leaves it, as everywhere else in the dialog.
class GrowingTextEdit final : public QTextEdit {
public:
    explicit GrowingTextEdit(QWidget* parent)
        : QTextEdit(parent)
    {
        setAcceptRichText(false);
        setTabChangesFocus(true);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF& size) { setFixedHeight(static_cast<int>(std::ceil(size.height()))); });
        connect(this, &QTextEdit::cursorPositionChanged, this, &GrowingTextEdit::keepCursorInSight);
        setFixedHeight(fontMetrics().height());
    }

private:
    void keepCursorInSight()
    {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                const QRect cursor = cursorRect();
                const QPoint at = viewport()->mapTo(area->widget(), cursor.center());
                area->ensureVisible(at.x(), at.y(), 0, cursor.height());
                return;
            }
        }
    }
};

QLabel* sectionLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setLabelFont(label, 11, 400, 1.5);
    return label;
}

} // namespace

ReminderEditor::ReminderEditor(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_back = new TextButton(QString(), this);
    column->addWidget(m_back, 0, Qt::AlignLeft);
    column->addSpacing(6);
    m_heading = new QLabel(this);
    m_heading->setWordWrap(true);
    setLabelFont(m_heading, 22, 700);
    column->addWidget(m_heading);
    column->addSpacing(2);
    m_date = new QLabel(this);
    setLabelFont(m_date, 14);
    column->addWidget(m_date);

    column->addSpacing(14);
    m_titleFace = new RoundedPanel(this);
    m_titleFace->setMinimumHeight(kTitleMinHeight);
    auto* face = new QVBoxLayout(m_titleFace);
    face->setContentsMargins(kTitleMargin, kTitleMargin, kTitleMargin, kTitleMargin);
    m_title = new GrowingTextEdit(m_titleFace);
    m_title->setFont(pixelFont(m_title->font(), 16));
    face->addWidget(m_title, 0, Qt::AlignVCenter);
    column->addWidget(m_titleFace);

    column->addSpacing(18);
    m_timeLabel = sectionLabel(this);
    column->addWidget(m_timeLabel);
    column->addSpacing(8);
    auto* steppers = new QHBoxLayout;
    steppers->setSpacing(8);
    steppers->addStretch(1);
    m_hour = new TimeStepper(1, 24, this);
    steppers->addWidget(m_hour);
    // The colon stands level with the digits: below the "＋" buttons, as tall as the value.
    auto* colonColumn = new QVBoxLayout;
    colonColumn->setSpacing(0);
    colonColumn->addSpacing(m_hour->plusButton()->height());
    m_colon = new QLabel(QStringLiteral(":"), this);
    setLabelFont(m_colon, 28, 700);
    m_colon->setContentsMargins(4, 0, 4, 0);
    m_colon->setAlignment(Qt::AlignCenter);
    m_colon->setFixedHeight(QFontMetrics(pixelFont(font(), 30, 700)).height());
    colonColumn->addWidget(m_colon);
    colonColumn->addStretch(1);
    steppers->addLayout(colonColumn);
    m_minute = new TimeStepper(5, 60, this);
    steppers->addWidget(m_minute);
    steppers->addStretch(1);
    column->addLayout(steppers);

    column->addSpacing(18);
    m_repeatLabel = sectionLabel(this);
    column->addWidget(m_repeatLabel);
    column->addSpacing(8);
    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, 8);
    m_repeat = new QButtonGroup(this);
    m_repeat->setExclusive(true);
    for (const EnumName<Repeat>& kind : enumValues<Repeat>()) {
        auto* chip = new TextButton(QString(), chips);
        chip->setCheckable(true);
        const int index = static_cast<int>(kind.value);
        m_chips[static_cast<size_t>(index)] = chip;
        m_repeat->addButton(chip, index);
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    column->addSpacing(20);
    auto* notifyRow = new QHBoxLayout;
    m_notifyLabel = new QLabel(this);
    setLabelFont(m_notifyLabel, 15, 500);
    notifyRow->addWidget(m_notifyLabel, 1);
    m_notify = new ToggleSwitch(this);
    notifyRow->addWidget(m_notify);
    column->addLayout(notifyRow);

    column->addSpacing(22);
    m_save = new TextButton(QString(), this);
    column->addWidget(m_save);
    m_deleteRow = new QWidget(this);
    auto* deleteLayout = new QVBoxLayout(m_deleteRow);
    deleteLayout->setContentsMargins(0, 10, 0, 0);
    m_delete = new TextButton(QString(), m_deleteRow);
    deleteLayout->addWidget(m_delete);
    column->addWidget(m_deleteRow);
    column->addStretch(1);

    connect(m_back, &QAbstractButton::clicked, this, &ReminderEditor::cancelled);
    connect(m_save, &QAbstractButton::clicked, this, &ReminderEditor::saveRequested);
    connect(m_delete, &QAbstractButton::clicked, this, &ReminderEditor::deleteRequested);
    setThemePalette(getThemePalette(kDefaultThemeKey));
    load({}, QDate(), false);
}

void ReminderEditor::load(const EditorValues& values, QDate day, bool editing)
{
    m_day = day;
    m_editing = editing;
    m_title->setPlainText(values.title);
    m_title->moveCursor(QTextCursor::End);
    m_hour->setValue(values.hour);
    m_minute->setValue(values.minute);
    m_repeat->button(static_cast<int>(values.repeat))->setChecked(true);
    m_notify->setChecked(values.notify);
    m_deleteRow->setVisible(editing);
    retranslate();
}

EditorValues ReminderEditor::values() const
{
    return {.title = m_title->toPlainText(),
            .hour = m_hour->value(),
            .minute = m_minute->value(),
            .repeat = static_cast<Repeat>(m_repeat->checkedId()),
            .notify = m_notify->isChecked()};
}

void ReminderEditor::retranslate()
{
    const Translator& tr = m_services.language.translator();
    m_back->setText(tr.t(u"calendar.cancel"));
    m_back->setAccessibleName(withoutLeadingGlyph(m_back->text()));
    m_heading->setText(tr.t(m_editing ? u"calendar.editReminder" : u"calendar.newReminder"));
    m_date->setText(m_day.isValid() ? formatYmd(m_day, tr) : QString());
    m_title->setPlaceholderText(tr.t(u"calendar.titlePlaceholder"));
    m_title->setAccessibleName(tr.t(u"desktop.reminderTitle"));
    m_timeLabel->setText(tr.t(u"calendar.time"));
    m_hour->setTexts(tr.t(u"prayer.hour"), tr.t(u"desktop.hourUp"), tr.t(u"desktop.hourDown"));
    m_minute->setTexts(tr.t(u"prayer.minute"), tr.t(u"desktop.minuteUp"), tr.t(u"desktop.minuteDown"));
    m_repeatLabel->setText(tr.t(u"calendar.repeat"));
    for (const EnumName<Repeat>& kind : enumValues<Repeat>()) {
        TextButton* chip = m_chips[static_cast<size_t>(kind.value)];
        chip->setText(tr.t(QStringLiteral("repeat.") + QLatin1StringView(kind.name)));
        chip->setAccessibleName(chip->text());
    }
    m_notifyLabel->setText(tr.t(u"calendar.notify"));
    m_notify->setAccessibleName(m_notifyLabel->text());
    m_save->setText(tr.t(u"common.save"));
    m_delete->setText(tr.t(u"common.delete"));
}

void ReminderEditor::setThemePalette(const ThemePalette& palette)
{
    m_back->setLook({.textPx = 15, .text = cssColor(palette.gold), .radius = 6, .align = Qt::AlignLeft});
    setTextColor(m_heading, cssColor(palette.ink));
    setTextColor(m_date, cssColor(palette.inkDim));
    m_titleFace->setLook(cssColor(palette.face), QColor(), 12);
    QPalette field = m_title->palette();
    field.setColor(QPalette::Text, cssColor(palette.ink));
    field.setColor(QPalette::PlaceholderText, cssColor(palette.inkFaint));
    field.setColor(QPalette::Base, Qt::transparent);
    field.setColor(QPalette::Highlight, cssColor(palette.goldDim));
    field.setColor(QPalette::HighlightedText, cssColor(palette.ink));
    m_title->setPalette(field);
    setTextColor(m_timeLabel, cssColor(palette.inkFaint));
    m_hour->setThemePalette(palette);
    m_minute->setThemePalette(palette);
    setTextColor(m_colon, cssColor(palette.inkDim));
    setTextColor(m_repeatLabel, cssColor(palette.inkFaint));
    for (TextButton* chip : m_chips) {
        chip->setLook({.textPx = 13,
                       .text = cssColor(palette.inkDim),
                       .border = cssColor(palette.line),
                       .radius = 999,
                       .padding = QMargins(14, 8, 14, 8),
                       .checkedText = cssColor(palette.bg),
                       .checkedFill = cssColor(palette.gold),
                       .checkedBorder = cssColor(palette.gold)});
    }
    setTextColor(m_notifyLabel, cssColor(palette.ink));
    m_notify->setThemePalette(palette);
    m_save->setLook({.textPx = 16,
                     .weight = 700,
                     .text = cssColor(palette.bg),
                     .fill = cssColor(palette.gold),
                     .radius = 14,
                     .padding = QMargins(14, 14, 14, 14)});
    m_delete->setLook(
        {.textPx = 15, .text = cssColor(palette.red), .radius = 12, .padding = QMargins(12, 12, 12, 12)});
}

void ReminderEditor::focusFirst()
{
    m_title->setFocus(Qt::OtherFocusReason);
}

QAbstractButton* ReminderEditor::backButton() const
{
    return m_back;
}

QString ReminderEditor::heading() const
{
    return m_heading->text();
}

QAbstractButton* ReminderEditor::repeatChip(Repeat repeat) const
{
    return m_chips[static_cast<size_t>(repeat)];
}

QAbstractButton* ReminderEditor::notifySwitch() const
{
    return m_notify;
}

QAbstractButton* ReminderEditor::saveButton() const
{
    return m_save;
}

QAbstractButton* ReminderEditor::deleteButton() const
{
    return m_delete;
}

} // namespace hl
