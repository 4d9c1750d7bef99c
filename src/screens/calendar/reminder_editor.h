#pragma once

#include "screens/calendar/calendar_model.h"
#include "ui/screen_services.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QTextEdit;

namespace hl {

class Button;
class ConfirmDialog;
class TextBlock;
class TimeStepper;
class ToggleSwitch;

/// The reminder editor of the calendar dialog: a "‹ Cancel" link, the heading and the day, a title field that
/// grows with its text, the hour and minute steppers, the five repeat chips, the Notify switch, Save, and
/// Delete for a reminder that exists. It holds the values being edited until it is loaded again; saving and
/// deleting are the dialog's to do.
///
/// Escape goes back to the day, as "‹ Cancel" does, but asks first when the title has been changed; Delete
/// asks before it asks the dialog to delete.
class ReminderEditor final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderEditor)

public:
    ReminderEditor(const ScreenServices& services, QWidget* parent = nullptr);

    /// Shows `values` for `day`; `editing` says an existing reminder is open (heading "Edit reminder" and the
    /// Delete button) rather than a new one.
    void load(const EditorValues& values, QDate day, bool editing);
    /// What the editor holds now; the title as typed.
    EditorValues values() const;
    /// Sets the texts again in the current language; the values stay. A change of language does it too.
    void retranslate();
    /// Gives the keyboard focus to the title field.
    void focusFirst();

    QAbstractButton* backButton() const;
    QString heading() const;
    QTextEdit* titleField() const { return m_title; }
    TimeStepper* hourStepper() const { return m_hour; }
    TimeStepper* minuteStepper() const { return m_minute; }
    QAbstractButton* repeatChip(Repeat repeat) const;
    QAbstractButton* notifySwitch() const;
    QAbstractButton* saveButton() const;
    /// Shown only while an existing reminder is open.
    QAbstractButton* deleteButton() const;
    /// The question Escape (with a changed title) or Delete asks, once asked.
    ConfirmDialog* question() const { return m_question; }

signals:
    void cancelled();
    void saveRequested();
    void deleteRequested();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Asks, with a destructive confirm button; `onConfirm` runs once the question is gone.
    void ask(const QString& title, const QString& message, const QString& confirm, const QString& cancel,
             std::function<void()> onConfirm);

    ScreenServices m_services;
    QString m_loadedTitle;
    ConfirmDialog* m_question = nullptr;
    std::function<void()> m_onConfirm;
    QDate m_day;
    bool m_editing = false;
    Button* m_back = nullptr;
    TextBlock* m_heading = nullptr;
    TextBlock* m_date = nullptr;
    QTextEdit* m_title = nullptr;
    TextBlock* m_timeLabel = nullptr;
    TimeStepper* m_hour = nullptr;
    TimeStepper* m_minute = nullptr;
    TextBlock* m_repeatLabel = nullptr;
    std::array<Button*, 5> m_chips{};
    QButtonGroup* m_repeat = nullptr;
    TextBlock* m_notifyLabel = nullptr;
    ToggleSwitch* m_notify = nullptr;
    Button* m_save = nullptr;
    QWidget* m_deleteRow = nullptr;
    Button* m_delete = nullptr;
};

} // namespace hl
