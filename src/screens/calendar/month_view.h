#pragma once

#include "screens/calendar/calendar_model.h"
#include "ui/screen_services.h"
#include "theme/themes.h"

#include <QAbstractButton>
#include <QDate>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace hl {

class TextButton;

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
        std::optional<QColor> feast =
            std::nullopt; ///< the first feast's colour, when a feast falls on the day
        bool reminders = false;
    };
    struct Colors {
        QColor ink = {}, bg = {}, gold = {}, inkDim = {};
    };

    DayCell(const Clock& clock, QWidget* parent = nullptr);

    void setDay(QDate date, const Marks& marks);
    void setColors(const Colors& colors);
    QDate date() const { return m_date; }
    const Marks& marks() const { return m_marks; }
    bool isToday() const;

    static constexpr int kHeight = 46;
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
    Colors m_colors;
};

/// The month view of the calendar dialog: "‹" month title "›", the weekday initials from Sunday, the days
/// in rows of seven after as many empty cells as the weekday of the 1st, and the hint beneath. Only the
/// selected day (or the 1st, when the selection lies in another month) takes the keyboard focus, so Tab
/// passes the grid in one step and the arrows move within it.
class MonthView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthView)

public:
    MonthView(const ScreenServices& services, QWidget* parent = nullptr);

    /// Shows the month of `month` with `selected` ringed, its marks read from the store and the feasts.
    void showMonth(QDate month, QDate selected);
    /// Reads the texts and the reminders' marks again for the month shown.
    void refresh() { showMonth(m_month, m_selected); }
    void setThemePalette(const ThemePalette& palette);
    /// Gives the keyboard focus to the day that takes it.
    void focusDay();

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

private:
    void layoutCells();
    QString cellName(QDate day, const DayCell::Marks& marks) const;
    /// The day the keyboard works from: the selected one when shown, else the 1st.
    QDate cursorDay() const;

    ScreenServices m_services;
    ThemePalette m_palette = getThemePalette(kDefaultThemeKey);
    QDate m_month;
    QDate m_selected;
    TextButton* m_previous = nullptr;
    QLabel* m_title = nullptr;
    TextButton* m_next = nullptr;
    std::array<QLabel*, 7> m_weekdays{};
    QWidget* m_grid = nullptr;
    std::array<DayCell*, 31> m_cells{};
    QLabel* m_hint = nullptr;
};

} // namespace hl
