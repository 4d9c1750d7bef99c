#pragma once

#include "calendar/reminder.h"
#include "ui/screen_services.h"
#include "theme/themes.h"

#include <QAbstractButton>
#include <QDate>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace hl {

class RoundedPanel;
class TextButton;

/// One reminder in the day's list: its title above a line of time, repeat and bell, and a "›" that says a
/// press opens it. Enter, Return and Space open it too.
class ReminderRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderRow)

public:
    ReminderRow(const QString& id, const QString& title, const QString& subLine, const ThemePalette& palette,
                QWidget* parent = nullptr);

    const QString& reminderId() const { return m_id; }
    QString title() const;
    QString subLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_id;
    QLabel* m_title = nullptr;
    QLabel* m_sub = nullptr;
    QColor m_line;
    QColor m_focus;
};

/// The day view of the calendar dialog for one day: a link back to the month, the date, its weekday and
/// season, the feast of the day when there is one, the verse of the day, the day's reminders in list order
/// and the button that adds one.
class DayView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayView)

public:
    DayView(const ScreenServices& services, QWidget* parent = nullptr);

    /// Shows `day`, its texts in the current language and its reminders from the store.
    void showDay(QDate day);
    void refresh() { showDay(m_day); }
    void setThemePalette(const ThemePalette& palette);
    /// Gives the keyboard focus to the back link.
    void focusFirst();

    QDate day() const { return m_day; }
    QAbstractButton* backButton() const;
    QAbstractButton* addButton() const;
    QString heading() const;
    QString subLine() const;
    /// The feast row's name and English name, or empty when no feast falls on the day.
    QString feastText() const;
    QString verseText() const;
    QString verseReference() const;
    /// Whether "No reminders on this day" stands in place of the list.
    bool isEmptyShown() const;
    QList<ReminderRow*> rows() const;

signals:
    void backRequested();
    void addRequested();
    void reminderOpened(const QString& id);

private:
    ScreenServices m_services;
    ThemePalette m_palette = getThemePalette(kDefaultThemeKey);
    QDate m_day;
    TextButton* m_back = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_sub = nullptr;
    QWidget* m_feastRow = nullptr;
    QWidget* m_feastIcon = nullptr;
    QLabel* m_feastName = nullptr;
    QString m_feastText;
    RoundedPanel* m_verseCard = nullptr;
    QLabel* m_verseLabel = nullptr;
    QLabel* m_verseText = nullptr;
    QLabel* m_verseRef = nullptr;
    QString m_verse;
    QLabel* m_section = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    TextButton* m_add = nullptr;
};

} // namespace hl
