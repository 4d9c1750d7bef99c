#pragma once

#include "screens/calendar/calendar_model.h"
#include "ui/screen_services.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace hl {

class ConfirmDialog;
class DayView;
class ModalOverlay;
class MonthView;
class ReminderEditor;

/// The calendar and reminders dialog: one modal sheet over the main screen with three views, the month grid
/// (feast and reminder dots; picking a day previews it on the dial through `setViewDate`), the day (its
/// feast, verse and reminders) and the reminder editor. Saving a reminder that notifies asks for the
/// notification permission; when it is not granted, a notice says the reminder will not ring.
///
/// Its state (the month shown, the selected day, the view, the editor's values) lives as long as the object,
/// so the dialog reopens on the month and day last used; every opening starts in the month view. It closes
/// only on a click on the backdrop or Escape, and follows the language and the theme at once. The month view
/// takes the sheet's full height; the day and the editor scroll within 62 % of the window's.
///
/// The sheet and the notice belong to `screen` (they go when it goes, and cover its window while open); so
/// does this object, as a Qt child.
class CalendarDialog final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarDialog)

public:
    CalendarDialog(const ScreenServices& services, QWidget* screen);
    ~CalendarDialog() override;

    /// Fades in on the month view of the month last shown; does nothing while open.
    void open();
    /// Opens on the day view of `day` (where a reminder's notification leads), or turns to it while open;
    /// an editor with work in it is left as it is.
    void openOn(QDate day);
    bool isOpen() const;

    CalendarView view() const { return m_view; }
    QDate shownMonth() const { return m_shownMonth; }
    QDate selectedDay() const { return m_selected; }

    ModalOverlay* overlay() const;
    MonthView* monthView() const { return m_month; }
    DayView* dayView() const { return m_day; }
    ReminderEditor* editor() const { return m_editor; }
    /// The "Notifications off" notice.
    ConfirmDialog* permissionNotice() const;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showView(CalendarView view);
    void showMonth(QDate month);
    void pickDay(QDate day);
    void moveSelection(QDate day);
    void openEditor(const std::optional<QString>& reminderId);
    void save();
    void deleteEdited();
    void showPermissionNotice();
    void retranslateNotice();
    void fitMonth();

    ScreenServices m_services;
    QPointer<ModalOverlay> m_overlay;
    QPointer<ConfirmDialog> m_notice;
    MonthView* m_month = nullptr;
    DayView* m_day = nullptr;
    ReminderEditor* m_editor = nullptr;

    CalendarView m_view = CalendarView::Month;
    QDate m_shownMonth;
    QDate m_selected;
    std::optional<QString> m_editingId;
    /// Set while a save is under way, so a permission answer that comes at once shows its notice after the
    /// day view is back.
    bool m_saving = false;
    bool m_noticeDue = false;
};

} // namespace hl
