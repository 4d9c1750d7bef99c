#pragma once

#include "screens/calendar/calendar_model.h"
#include "ui/screen_services.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QDate>
#include <QWidget>

#include <array>
#include <optional>

namespace hl {

class Button;
class TextBlock;

/// One day of the month grid: its number in a 32 px circle (a `gold` disc for today, a 1 px `gold` ring
/// when selected), and beneath it a dot in the feast's colour and a dot in `inkDim` for reminders. Whether
/// it is today is read from the clock each time it is drawn. Arrow keys ask to move the selection, Page Up
/// and Page Down to move by a month, Enter, Return and Space pick the day.
class DayCell final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayCell)

public:
    struct Marks {
        bool selected = false;
        std::optional<ThemeColor> feast =
            std::nullopt; ///< the first feast's colour, when a feast falls on the day
        bool reminders = false;
    };

    explicit DayCell(const Clock& clock, QWidget* parent = nullptr);

    void setDay(QDate date, const Marks& marks);
    QDate date() const { return m_date; }
    const Marks& marks() const { return m_marks; }
    /// The colour the feast dot is drawn in now, when there is one.
    std::optional<QColor> feastColor() const;
    bool isToday() const;

    /// The height of a row of the grid, when the window has the room.
    static constexpr int kHeight = 46;
    /// The least a row takes: the circle and its dots.
    static constexpr int kMinHeight = 40;
    static constexpr int kCircle = 32;

signals:
    /// The selection should move this many days (−7, −1, 1, 7) or months (±1).
    void moveRequested(int days, int months);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// The selection is shown by `marks`, never flipped by a press.
    void nextCheckState() override {}

private:
    const Clock& m_clock;
    QDate m_date;
    Marks m_marks;
};

/// The month view of the calendar dialog: "‹" month title "›", the weekday initials from Sunday, the days
/// in rows of seven after as many empty cells as the weekday of the 1st, and the hint beneath. Only the
/// selected day (or the 1st, when the selection lies in another month) takes the keyboard focus, so Tab
/// passes the grid in one step and the arrows move within it. Its rows are 46 px high, less (down to 40)
/// when the room it is given is short, so the whole month and the hint are always in sight.
class MonthView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthView)

public:
    explicit MonthView(const ScreenServices& services, QWidget* parent = nullptr);

    /// Shows the month of `month` with `selected` ringed, its marks read from the store and the feasts.
    void showMonth(QDate month, QDate selected);
    /// Reads the texts and the reminders' marks again for the month shown.
    void refresh() { showMonth(m_month, m_selected); }
    /// Gives the keyboard focus to the day that takes it.
    void focusDay();
    /// The height the view may take at most; its rows shrink to fit it.
    void setAvailableHeight(int height);

    QDate shownMonth() const { return m_month; }
    MonthShape shape() const { return monthShape(m_month); }
    QString title() const;
    /// The cell of day `day` (1–31); hidden for days the month lacks.
    DayCell* dayCell(int day) const;
    QAbstractButton* previousButton() const;
    QAbstractButton* nextButton() const;

signals:
    void monthStepped(int delta);
    void dayPicked(QDate day);
    /// The keys moved the selection to `day`, perhaps into another month.
    void selectionMoved(QDate day);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString cellName(QDate day, const DayCell::Marks& marks) const;
    /// The day the keyboard works from: the selected one when shown, else the 1st.
    QDate cursorDay() const;
    void fitRows();

    ScreenServices m_services;
    QDate m_month;
    QDate m_selected;
    int m_available = 0;
    Button* m_previous = nullptr;
    TextBlock* m_title = nullptr;
    Button* m_next = nullptr;
    std::array<TextBlock*, 7> m_weekdays{};
    QWidget* m_grid = nullptr;
    std::array<DayCell*, 31> m_cells{};
    TextBlock* m_hint = nullptr;
};

} // namespace hl
