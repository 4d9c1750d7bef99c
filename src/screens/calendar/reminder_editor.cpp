/*
 * Builds and runs the calendar's reminder form. Top to bottom it shows a back link, a heading and
 * the date, a self-sizing title field in a rounded face, hour and minute steppers, an exclusive
 * group of repeat chips, a notify switch, Save, and a Delete row. `load` pushes values into the
 * widgets and `values` reads them back, so the widgets are the only store of the edited values.
 * `m_loadedTitle`, `m_day` and `m_editing` are kept beside them to word the heading, the date and
 * the questions. Delete, and Escape over a changed title, go through `ask`, which builds one
 * ConfirmDialog on first use and runs the stored action on confirm; `retranslate` rewrites every
 * text at the end of each `load` and on a language change.
 */
#include "screens/calendar/reminder_editor.h"

#include "i18n/language_context.h"
#include "screens/calendar/time_stepper.h"
#include "ui/accessible_parts.h"
#include "ui/button.h"
#include "ui/card.h"
#include "ui/confirm_dialog.h"
#include "ui/flow_layout.h"
#include "ui/focus_ring.h"
#include "ui/text.h"
#include "ui/toggle_switch.h"

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace hl {

namespace {

using namespace metrics;

// Inset on all four sides between the rounded face and the title text, in pixels.
constexpr int kTitleMargin = 14;
// Keeps the face at least this tall even while the field holds one short line.
constexpr int kTitleMinHeight = 48;

// A title field as tall as its text: it grows line by line instead of scrolling inside, and the sheet
// around it scrolls to keep the cursor in sight. Tab leaves it, as everywhere else in the dialog. Its
// colours are the application palette's (Text `ink`, PlaceholderText `inkFaint`, Highlight `goldDim`).
class GrowingTextEdit final : public QTextEdit {
public:
    explicit GrowingTextEdit(QWidget* parent)
        : QTextEdit(parent)
    {
        // Plain text only: pasted formatting is dropped rather than shown.
        setAcceptRichText(false);
        setTabChangesFocus(true);
        setFrameShape(QFrame::NoFrame);
        // Both scroll bars are off because the field never scrolls itself; it grows, and an
        // enclosing scroll area scrolls instead.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        viewport()->setAutoFillBackground(false);
        // With no document margin, the document height is the text height, so the fixed height set
        // below matches it; the face's layout supplies the padding.
        document()->setDocumentMargin(0);
        // Each time the laid-out document changes size, the fixed height follows it, rounded up so
        // that a height of 37.2 becomes 38 and the last line is never clipped.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF& size) { setFixedHeight(static_cast<int>(std::ceil(size.height()))); });
        // Every cursor move, including the move to the end in `load`, re-checks that the cursor is
        // visible in the nearest scroll area.
        connect(this, &QTextEdit::cursorPositionChanged, this, &GrowingTextEdit::keepCursorInSight);
        // The starting height is one line of the current font, until the first layout reports a
        // size.
        setFixedHeight(fontMetrics().height());
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QTextEdit::focusInEvent(event);
        // The parent FieldFace paints the focus ring from this field's focus state, so it must
        // repaint when focus arrives or leaves.
        if (parentWidget()) parentWidget()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QTextEdit::focusOutEvent(event);
        if (parentWidget()) parentWidget()->update();
    }

private:
    void keepCursorInSight()
    {
        // Walks up the parents only as far as the first QScrollArea; with none above, nothing
        // happens.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                const QRect cursor = cursorRect();
                // The cursor's centre is mapped from this field's viewport into the scroll area's
                // content widget, the coordinates that ensureVisible expects.
                const QPoint at = viewport()->mapTo(area->widget(), cursor.center());
                // The vertical margin of one cursor height brings the whole line into view, not
                // just its midpoint.
                area->ensureVisible(at.x(), at.y(), 0, cursor.height());
                return;
            }
        }
    }
};

// The title field's face: `face`, rounded, with the focus ring round it while the keyboard types in it.
class FieldFace final : public QWidget {
public:
    explicit FieldFace(QWidget* parent)
        : QWidget(parent)
    {
    }
    // This is the field whose focus decides the ring; while it is null, no ring is drawn. The
    // editor sets it right after constructing the face.
    QWidget* field = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintCard(p, rect(), {.fill = ThemeColor::Face, .radius = kRadiusCard});
        if (field && showsFocusRing(field)) paintFocusRing(p, rect(), kRadiusCard);
    }
};

} // namespace

// Lays out one column with explicit spacings between sections. All texts start empty and are
// filled in by the `retranslate` that the final `load` runs.
ReminderEditor::ReminderEditor(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_back = new Button(ButtonStyle::link(ThemeColor::Gold), QString(), this);
    column->addWidget(m_back, 0, Qt::AlignLeft);
    column->addSpacing(6);
    m_heading =
        new TextBlock(QString(), textStyle(kTextHeading, ThemeColor::Ink, kBold), Qt::AlignLeft, this);
    column->addWidget(m_heading);
    markDialogTitle(m_heading);
    column->addSpacing(2);
    m_date = new TextBlock(QString(), textStyle(kTextBody, ThemeColor::InkDim), Qt::AlignLeft, this);
    column->addWidget(m_date);
    markDialogMessage(m_date);

    column->addSpacing(14);
    auto* face = new FieldFace(this);
    face->setMinimumHeight(kTitleMinHeight);
    auto* faceLayout = new QVBoxLayout(face);
    faceLayout->setContentsMargins(kTitleMargin, kTitleMargin, kTitleMargin, kTitleMargin);
    m_title = new GrowingTextEdit(face);
    // The face must know its field to paint the ring; the field is the face's child, and its focus
    // changes repaint the face.
    face->field = m_title;
    m_title->setFont(styledFont(textStyle(kTextLead, ThemeColor::Ink), m_title->font()));
    faceLayout->addWidget(m_title, 0, Qt::AlignVCenter);
    column->addWidget(face);

    column->addSpacing(18);
    m_timeLabel = overline(QString(), kTextOverline, 1.5, this);
    column->addWidget(m_timeLabel);
    column->addSpacing(8);
    auto* steppers = new QHBoxLayout;
    steppers->setSpacing(8);
    steppers->addStretch(1);
    // The hour moves by 1 and wraps at 24, so it runs 00 to 23.
    m_hour = new TimeStepper(1, 24, this);
    steppers->addWidget(m_hour);
    // The colon stands level with the digits: below the "＋" buttons, as tall as the value.
    auto* colonColumn = new QVBoxLayout;
    colonColumn->setSpacing(0);
    // A spacer as tall as the hour's ＋ button puts the colon's top level with the value. The
    // height is read here, and TimeStepper has already fixed it at 38.
    colonColumn->addSpacing(m_hour->plusButton()->height());
    auto* colon =
        new TextBlock(QStringLiteral(":"), textStyle(28, ThemeColor::InkDim, kBold), Qt::AlignHCenter, this);
    colon->setWrapping(false);
    hideFromAssistiveTools(colon);
    colon->setContentsMargins(4, 0, 4, 0);
    // One line of the same bold stepper font that TimeStepper uses for its value, so the colon
    // spans exactly the row of digits.
    colon->setFixedHeight(
        QFontMetrics(styledFont(textStyle(kTextStepper, ThemeColor::Ink, kBold), font())).height());
    colonColumn->addWidget(colon);
    colonColumn->addStretch(1);
    steppers->addLayout(colonColumn);
    // The minute moves by 5 and wraps at 60.
    m_minute = new TimeStepper(5, 60, this);
    steppers->addWidget(m_minute);
    steppers->addStretch(1);
    column->addLayout(steppers);

    column->addSpacing(18);
    m_repeatLabel = overline(QString(), kTextOverline, 1.5, this);
    column->addWidget(m_repeatLabel);
    column->addSpacing(8);
    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, kGapRow);
    m_repeat = new QButtonGroup(this);
    // Checking one chip unchecks the others, so `checkedId` in `values` names a single Repeat once
    // `load` has checked one.
    m_repeat->setExclusive(true);
    // Each chip's group id and its slot in `m_chips` are the Repeat value as an int, so `load`,
    // `values` and `repeatChip` convert with a plain cast; the array has five slots.
    for (const EnumName<Repeat>& kind : enumValues<Repeat>()) {
        auto* chip = new Button(ButtonStyle::pill(), QString(), chips);
        const int index = static_cast<int>(kind.value);
        m_chips[static_cast<size_t>(index)] = chip;
        m_repeat->addButton(chip, index);
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    column->addSpacing(20);
    auto* notifyRow = new QHBoxLayout;
    m_notifyLabel =
        new TextBlock(QString(), textStyle(kTextLabel, ThemeColor::Ink, kMedium), Qt::AlignLeft, this);
    notifyRow->addWidget(m_notifyLabel, 1, Qt::AlignVCenter);
    m_notify = new ToggleSwitch(this);
    notifyRow->addWidget(m_notify, 0, Qt::AlignVCenter);
    column->addLayout(notifyRow);

    column->addSpacing(22);
    m_save = new Button(ButtonStyle::primary(kTextLead, 14), QString(), this);
    column->addWidget(m_save);
    // Delete sits in its own row widget, so `load` hides it together with its 10 px top margin for
    // a new reminder.
    m_deleteRow = new QWidget(this);
    auto* deleteLayout = new QVBoxLayout(m_deleteRow);
    deleteLayout->setContentsMargins(0, 10, 0, 0);
    ButtonStyle remove = ButtonStyle::link(ThemeColor::Red, kTextLabel);
    remove.padding = QMargins(12, 12, 12, 12);
    remove.radius = kRadiusCard;
    remove.align = Qt::AlignHCenter;
    m_delete = new Button(remove, QString(), m_deleteRow);
    m_delete->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    deleteLayout->addWidget(m_delete);
    column->addWidget(m_deleteRow);
    column->addStretch(1);

    // Back emits `cancelled` at once, without the question that Escape may ask.
    connect(m_back, &QAbstractButton::clicked, this, &ReminderEditor::cancelled);
    connect(m_save, &QAbstractButton::clicked, this, &ReminderEditor::saveRequested);
    // Delete asks first and names the title as it was loaded, not as typed now; only the confirm
    // emits `deleteRequested`.
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        const Translator& tr = m_services.language.translator();
        ask(tr.t(u"calendar.deleteTitle"),
            tr.t(u"calendar.deleteMsg", {{QStringLiteral("title"), m_loadedTitle}}), tr.t(u"common.delete"),
            tr.t(u"common.cancel"), [this] { emit deleteRequested(); });
    });
    // Loads default values with an invalid date as a new reminder; this checks a chip and sets
    // every text, and leaves the date line empty.
    load({}, QDate(), false);
}

void ReminderEditor::load(const EditorValues& values, QDate day, bool editing)
{
    m_day = day;
    m_editing = editing;
    // The loaded title is what Escape compares against and what the delete question names.
    m_loadedTitle = values.title;
    m_title->setPlainText(values.title);
    // The cursor goes to the end so typing continues the title; the move also triggers
    // keepCursorInSight.
    m_title->moveCursor(QTextCursor::End);
    m_hour->setValue(values.hour);
    m_minute->setValue(values.minute);
    m_repeat->button(static_cast<int>(values.repeat))->setChecked(true);
    m_notify->setChecked(values.notify);
    // The Delete row shows only while an existing reminder is open.
    m_deleteRow->setVisible(editing);
    // The heading and the date depend on `m_editing` and `m_day`, so the texts are redone after
    // both are set.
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

void ReminderEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Escape steps back one view, to the day, never out of the calendar; what was typed is not lost on a
    // slip of the finger.
    event->accept();
    const QString typed = m_title->toPlainText();
    // There is no question when nothing changed or the field is blank: a loaded "Walk" left as
    // "Walk", or "   ", goes straight back.
    if (typed == m_loadedTitle || typed.trimmed().isEmpty()) {
        emit cancelled();
        return;
    }
    const Translator& tr = m_services.language.translator();
    // The question quotes the trimmed text. Confirming emits `cancelled`; "keep editing" only
    // closes the question and leaves the text as typed.
    ask(tr.t(u"calendar.discardTitle"),
        tr.t(u"calendar.discardMsg", {{QStringLiteral("title"), typed.trimmed()}}), tr.t(u"calendar.discard"),
        tr.t(u"calendar.keepEditing"), [this] { emit cancelled(); });
}

void ReminderEditor::ask(const QString& title, const QString& message, const QString& confirm,
                         const QString& cancel, std::function<void()> onConfirm)
{
    // Built once, confirmable and destructive, so it always shows Cancel beside a red confirm
    // button.
    if (!m_question) {
        m_question = new ConfirmDialog(this, m_services.language);
        m_question->setConfirmable(true);
        m_question->setDestructive(true);
        connect(m_question, &ConfirmDialog::confirmed, this, [this] {
            // Closed first, so the focus it gives back is then moved on by the view that follows.
            m_question->close();
            // The action is moved out before it runs, so it runs at most once. A later confirm
            // without a new `ask` does nothing, and a cancelled action waits until the next `ask`
            // replaces it.
            if (const std::function<void()> act = std::exchange(m_onConfirm, {})) act();
        });
    }
    // Each call replaces the pending action, so only the latest question's action can run.
    m_onConfirm = std::move(onConfirm);
    m_question->setTitle(title);
    m_question->setMessage(message);
    m_question->setConfirmText(confirm);
    m_question->setCancelText(cancel);
    m_question->open();
}

void ReminderEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void ReminderEditor::retranslate()
{
    const Translator& tr = m_services.language.translator();
    m_back->setText(tr.t(u"calendar.cancel"));
    m_back->setAccessibleName(withoutLeadingGlyph(m_back->text()));
    m_heading->setPlain(tr.t(m_editing ? u"calendar.editReminder" : u"calendar.newReminder"));
    // An invalid day, as after construction, leaves the date line empty.
    m_date->setPlain(m_day.isValid() ? formatYmd(m_day, tr) : QString());
    m_title->setPlaceholderText(tr.t(u"calendar.titlePlaceholder"));
    m_title->setAccessibleName(tr.t(u"desktop.reminderTitle"));
    m_timeLabel->setPlain(tr.t(u"calendar.time"));
    m_hour->setTexts(tr.t(u"prayer.hour"), tr.t(u"desktop.hourUp"), tr.t(u"desktop.hourDown"));
    m_minute->setTexts(tr.t(u"prayer.minute"), tr.t(u"desktop.minuteUp"), tr.t(u"desktop.minuteDown"));
    m_repeatLabel->setPlain(tr.t(u"calendar.repeat"));
    for (const EnumName<Repeat>& kind : enumValues<Repeat>()) {
        Button* chip = m_chips[static_cast<size_t>(kind.value)];
        // Chip text keys are "repeat." followed by the enum value's name from enumValues.
        chip->setText(tr.t(QStringLiteral("repeat.") + QLatin1StringView(kind.name)));
        chip->setAccessibleName(chip->text());
    }
    m_notifyLabel->setPlain(tr.t(u"calendar.notify"));
    // The switch takes its visible label as its name, so a screen reader says the same words.
    m_notify->setAccessibleName(m_notifyLabel->text());
    m_save->setText(tr.t(u"common.save"));
    m_delete->setText(tr.t(u"common.delete"));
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
