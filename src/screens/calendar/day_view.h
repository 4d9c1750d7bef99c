#pragma once

#include "calendar/reminder.h"
#include "ui/screen_services.h"

#include <QAbstractButton>
#include <QDate>
#include <QWidget>

class QVBoxLayout;

namespace hl {

class Button;
class Card;
class GlyphTile;
class TextBlock;

/// One reminder in the day's list: a card (1 px `line`, radius 12, 14 px inside) of its title above a line
/// of time, repeat and bell, and a "›" that says a press opens it.
class ReminderRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderRow)

public:
    ReminderRow(const QString& id, const QString& title, const QString& subLine, QWidget* parent = nullptr);

    const QString& reminderId() const { return m_id; }
    QString title() const;
    QString subLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id;
    TextBlock* m_title = nullptr;
    TextBlock* m_sub = nullptr;
};

/// The day view of the calendar dialog for one day: a link back to the month, the date, its weekday and
/// season, the feast of the day when there is one, the verse of the day, the day's reminders in list order
/// and the button that adds one.
class DayView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayView)

public:
    explicit DayView(const ScreenServices& services, QWidget* parent = nullptr);

    /// Shows `day`, its texts in the current language and its reminders from the store.
    void showDay(QDate day);
    void refresh() { showDay(m_day); }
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

protected:
    void changeEvent(QEvent* event) override;

private:
    ScreenServices m_services;
    QDate m_day;
    Button* m_back = nullptr;
    TextBlock* m_heading = nullptr;
    TextBlock* m_sub = nullptr;
    QWidget* m_feastRow = nullptr;
    GlyphTile* m_feastIcon = nullptr;
    TextBlock* m_feastName = nullptr;
    QString m_feastText;
    TextBlock* m_verseLabel = nullptr;
    TextBlock* m_verseText = nullptr;
    TextBlock* m_verseRef = nullptr;
    TextBlock* m_section = nullptr;
    TextBlock* m_empty = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    Button* m_add = nullptr;
};

} // namespace hl
