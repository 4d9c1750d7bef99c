/*
 * Builds and drives one modal sheet that stacks three pages (month grid, day view, reminder
 * editor). showView keeps only the current page visible, reshapes the sheet for it, and moves
 * focus into it while the sheet is open. The dialog holds the shown month, the selected day, the
 * current view and the id of the reminder being edited. The views report what the user did through
 * signals; the dialog updates that state, writes to the settings store, then calls showView.
 * Saving may ask for notification permission, and a refusal notice waits until the day view is
 * back.
 */
#include "screens/calendar/calendar_dialog.h"

#include "calendar/liturgical.h"
#include "calendar/notifications.h"
#include "i18n/language_context.h"
#include "platform/clock.h"
#include "screens/calendar/day_view.h"
#include "screens/calendar/month_view.h"
#include "screens/calendar/reminder_editor.h"
#include "settings/settings_store.h"
#include "ui/confirm_dialog.h"
#include "ui/modal_overlay.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace hl {

namespace {

// The sheet of the calendar: as wide as the sheets, 18 px inside (22 at the bottom). The month view fits
// the sheet; the day and the editor scroll once they are taller than 62 % of the window.
CardShape calendarShape(CalendarView view)
{
    // Only scrollShare depends on the view: the month uses the same 0.86 as maxHeightShare, while
    // the day and editor use 0.62. fitMonth reads maxHeightShare and the margins from this shape,
    // so changing them here also changes the month grid's room.
    return {.widthShare = 0.92,
            .maxWidth = 560,
            .maxHeightShare = 0.86,
            .margins = QMargins(18, 18, 18, 22),
            .scrollShare = view == CalendarView::Month ? 0.86 : 0.62,
            .sideMargin = 20};
}

// Walks up from content through its parents and resets the vertical bar of the first QScrollArea
// it finds; if there is none, nothing happens. A scroll area puts its widget inside a viewport, so
// the area is an ancestor rather than the direct parent.
void scrollToTop(QWidget* content)
{
    for (QWidget* w = content; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->verticalScrollBar()->setValue(0);
            return;
        }
    }
}

} // namespace

CalendarDialog::CalendarDialog(const ScreenServices& services, QWidget* screen)
    : QObject(screen)
    , m_services(services)
    , m_overlay(new ModalOverlay(screen, calendarShape(CalendarView::Month)))
    , m_notice(new ConfirmDialog(screen, services.language))
{
    // The shown month is always held as the 1st of a month, so the 17th of a month becomes the 1st
    // of that month; the selection keeps the full date.
    const QDate today = localDate(services.clock.now());
    m_shownMonth = firstOfMonth(today);
    m_selected = today;

    // The three views share one sheet; only the current one is shown, so the sheet takes its height.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_month = new MonthView(services, content);
    m_day = new DayView(services, content);
    m_editor = new ReminderEditor(services, content);
    column->addWidget(m_month);
    column->addWidget(m_day);
    column->addWidget(m_editor);
    m_overlay->setContent(content);

    // Stepping moves only the shown month and keeps m_selected, so the selection can lie outside
    // the month on screen. addMonths on a 1st always gives a 1st.
    connect(m_month, &MonthView::monthStepped, this, [this](int delta) {
        m_shownMonth = m_shownMonth.addMonths(delta);
        m_month->showMonth(m_shownMonth, m_selected);
    });
    // Picking a day goes to the day view; a moved selection stays in the month view and turns the
    // grid to follow it.
    connect(m_month, &MonthView::dayPicked, this, &CalendarDialog::pickDay);
    connect(m_month, &MonthView::selectionMoved, this, &CalendarDialog::moveSelection);
    connect(m_day, &DayView::backRequested, this, [this] { showView(CalendarView::Month); });
    // Adding passes nullopt, so openEditor clears m_editingId and save then adds a new reminder
    // instead of updating one.
    connect(m_day, &DayView::addRequested, this, [this] { openEditor(std::nullopt); });
    connect(m_day, &DayView::reminderOpened, this, [this](const QString& id) { openEditor(id); });
    connect(m_editor, &ReminderEditor::cancelled, this, [this] { showView(CalendarView::Day); });
    connect(m_editor, &ReminderEditor::saveRequested, this, &CalendarDialog::save);
    connect(m_editor, &ReminderEditor::deleteRequested, this, &CalendarDialog::deleteEdited);
    connect(m_overlay, &ModalOverlay::closed, this, &CalendarDialog::closed);
    // The overlay covers the window: its height is the room the month has.
    m_overlay->installEventFilter(this);

    connect(&services.language, &LanguageContext::languageChanged, this, &CalendarDialog::retranslateNotice);
    // Only changes that touch reminders refresh anything. The month is always redrawn; the day
    // view only once it holds a valid day.
    connect(&services.store, &SettingsStore::changed, this, [this](SettingsFields fields) {
        if (!fields.testFlag(SettingsField::Reminders)) return;
        m_month->refresh();
        if (m_day->day().isValid()) m_day->refresh();
    });

    // Fills the notice's texts up front; showPermissionNotice fills them again right before
    // opening.
    retranslateNotice();
    // Runs while the overlay is still closed, so showView fills and shows the month page but sets
    // no focus.
    showView(CalendarView::Month);
}

CalendarDialog::~CalendarDialog()
{
    // Once open, the sheet and the notice live on the window; they go with the dialog, not later. The sheet
    // is no longer watched while it goes.
    delete m_notice;
    // Both are QPointers, so if the screen has already destroyed them they read null and the
    // delete does nothing.
    if (m_overlay) m_overlay->removeEventFilter(this);
    delete m_overlay;
}

void CalendarDialog::open()
{
    // A second call while open returns early, so the view the user is in is not reset.
    if (!m_overlay || isOpen()) return;
    // showView runs while isOpen() is still false and so skips focus; focusDay is called after
    // opening instead.
    showView(CalendarView::Month);
    m_overlay->open();
    m_month->focusDay();
}

void CalendarDialog::openOn(QDate day)
{
    // Ignored while the editor is on screen, so its input is not replaced. Otherwise the month and
    // selection jump to day, and the store's view date is set as pickDay does.
    if (!m_overlay || !day.isValid() || (isOpen() && m_view == CalendarView::Edit)) return;
    m_shownMonth = firstOfMonth(day);
    m_selected = day;
    m_services.store.setViewDate(day.startOfDay());
    // Opening before showView makes isOpen() true inside it, so the day view gets focus.
    if (!isOpen()) m_overlay->open();
    showView(CalendarView::Day);
}

bool CalendarDialog::isOpen() const
{
    return m_overlay && m_overlay->isOpen();
}

ModalOverlay* CalendarDialog::overlay() const
{
    return m_overlay;
}

ConfirmDialog* CalendarDialog::permissionNotice() const
{
    return m_notice;
}

void CalendarDialog::showView(CalendarView view)
{
    m_view = view;
    switch (view) {
    case CalendarView::Month:
        // Edit fills nothing here, because openEditor loads the editor before calling showView.
        m_month->showMonth(m_shownMonth, m_selected);
        break;
    case CalendarView::Day:
        m_day->showDay(m_selected);
        break;
    case CalendarView::Edit:
        break;
    }
    m_overlay->setShape(calendarShape(view));
    // The view that goes is hidden before the next shows, so the two never stand in the sheet together.
    QWidget* const pages[] = {m_month, m_day, m_editor};
    // The index is the enum's value, so the pages must stay in CalendarView's order Month, Day,
    // Edit, which is also their order in the layout.
    QWidget* const current = pages[static_cast<int>(view)];
    for (QWidget* page : pages)
        if (page != current) page->hide();
    current->show();
    // m_month lies inside the shared content, so this resets the sheet's scroll area whichever
    // view is now shown.
    scrollToTop(m_month);
    // Focus moves only while the sheet is on screen.
    if (!isOpen()) return;
    switch (view) {
    case CalendarView::Month:
        m_month->focusDay();
        break;
    case CalendarView::Day:
        m_day->focusFirst();
        break;
    case CalendarView::Edit:
        m_editor->focusFirst();
        break;
    }
}

void CalendarDialog::pickDay(QDate day)
{
    m_selected = day;
    // Writes the start of the picked day as the store's view date before the day view is shown.
    m_services.store.setViewDate(day.startOfDay());
    showView(CalendarView::Day);
}

void CalendarDialog::moveSelection(QDate day)
{
    // An invalid date is dropped and leaves both the selection and the month unchanged.
    if (!day.isValid()) return;
    m_selected = day;
    // If the new day lies in another month, the grid turns to that month.
    m_shownMonth = firstOfMonth(day);
    m_month->showMonth(m_shownMonth, m_selected);
    m_month->focusDay();
}

void CalendarDialog::openEditor(const std::optional<QString>& reminderId)
{
    if (reminderId) {
        const QList<Reminder>& reminders = m_services.store.settings().reminders;
        const auto it = std::find_if(reminders.begin(), reminders.end(),
                                     [&](const Reminder& r) { return r.id == *reminderId; });
        // An id that is no longer among the store's reminders returns here, leaving the view and
        // m_editingId unchanged.
        if (it == reminders.end()) return;
        m_editingId = reminderId;
        // The values come from editorValuesOf, so the time shown is the one the reminder's
        // notification would use.
        m_editor->load(editorValuesOf(*it), m_selected, true);
    } else {
        m_editingId.reset();
        // A new reminder starts from the EditorValues defaults: empty title, 09:00, no repeat,
        // notify on.
        m_editor->load(EditorValues(), m_selected, false);
    }
    showView(CalendarView::Edit);
}

void CalendarDialog::save()
{
    const EditorValues values = m_editor->values();
    m_saving = true;
    // m_saving marks the span in which a refusal is only recorded in m_noticeDue; the flag starts
    // clear for each save.
    m_noticeDue = false;
    if (values.notify) {
        // The reminder is saved whatever the answer; a refusal only earns the notice. The answer may come
        // at once or later, and this dialog may be gone by then.
        QPointer<CalendarDialog> self(this);
        // A synchronous refusal lands while m_saving is true and only sets m_noticeDue. A later
        // one finds m_saving false and opens the notice at once.
        m_services.notifications.ensureNotificationPermission([self](bool granted) {
            if (!self || granted) return;
            if (self->m_saving)
                self->m_noticeDue = true;
            else
                self->showPermissionNotice();
        });
    }
    SettingsStore& store = m_services.store;
    // Stored as zero-padded text: hour 7 and minute 5 give 07:05.
    const QString time = timeOfDayText(values.hour, values.minute);
    const QString title = values.title.trimmed();
    // An edit passes no date, and the title goes in trimmed.
    if (m_editingId) {
        // An edited title stays as the user left it, empty included.
        store.updateReminder(
            *m_editingId, {.title = title, .time = time, .repeat = values.repeat, .notify = values.notify});
    } else {
        // A new reminder gets a fresh id and the selected day's local key. A blank or all-space
        // title falls back to the translated default.
        store.addReminder({.id = store.newReminderId(),
                           .title = title.isEmpty() ? m_services.language.t(u"calendar.newReminder") : title,
                           .date = localDateKey(m_selected),
                           .time = time,
                           .repeat = values.repeat,
                           .notify = values.notify});
    }
    // The day view is shown before m_saving is cleared, so a notice due from a synchronous refusal
    // opens over the day view, not the editor.
    showView(CalendarView::Day);
    m_saving = false;
    if (m_noticeDue) {
        m_noticeDue = false;
        showPermissionNotice();
    }
}

void CalendarDialog::deleteEdited()
{
    // For a new reminder there is no id and nothing is deleted; the editor closes either way.
    if (m_editingId) m_services.store.deleteReminder(*m_editingId);
    m_editingId.reset();
    showView(CalendarView::Day);
}

void CalendarDialog::showPermissionNotice()
{
    // m_notice is a QPointer, so it reads null once the screen has destroyed it.
    if (!m_notice) return;
    // The texts are refreshed just before opening so they match the current language.
    retranslateNotice();
    m_notice->open();
}

void CalendarDialog::retranslateNotice()
{
    if (!m_notice) return;
    m_notice->setTitle(m_services.language.t(u"calendar.permTitle"));
    m_notice->setMessage(m_services.language.t(u"calendar.permMsg"));
}

void CalendarDialog::fitMonth()
{
    if (!m_overlay) return;
    // Uses the month's shape whatever the current view. For example, an 800 px overlay gives
    // int(0.86 × 800) = 688 px, and subtracting the 18 + 22 px margins leaves 648 px for the grid.
    const CardShape shape = calendarShape(CalendarView::Month);
    m_month->setAvailableHeight(static_cast<int>(shape.maxHeightShare * m_overlay->height()) -
                                shape.margins.top() - shape.margins.bottom());
}

bool CalendarDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only the overlay's resizes refit the month. Every event still goes on to the base filter,
    // which returns false, so nothing is swallowed.
    if (watched == m_overlay && event->type() == QEvent::Resize) fitMonth();
    return QObject::eventFilter(watched, event);
}

} // namespace hl
