/*
 * Builds the calendar's month page: a header of arrows and title, weekday labels, a grid of 31 day
 * cells and a hint. DayGrid positions the cells and hides the days the month lacks. showMonth
 * fills the texts from the translator and marks each cell from the store's reminders and the
 * month's feasts. It then hands the month's shape to the grid and fits the row height to the room
 * given by setAvailableHeight. Clicks and keys on a cell only emit signals: the owner must call
 * showMonth again to move the selection. An accessibility factory, installed once, presents the
 * grid and its cells to screen readers as a table and its cells.
 */
#include "screens/calendar/month_view.h"

#include "calendar/liturgical.h"
#include "i18n/language_context.h"
#include "platform/clock.h"
#include "settings/settings_store.h"
#include "ui/accessible_parts.h"
#include "ui/button.h"
#include "ui/column.h"
#include "ui/focus_ring.h"
#include "ui/text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace hl {

namespace {

using namespace metrics;

// The dots sit in a band kDotRowHeight high under the circle, each kDotSize wide with kDotGap
// between them.
constexpr int kDotSize = 4;
constexpr int kDotGap = 3;
constexpr int kDotRowHeight = 6;

// The grid places its cells itself: a seventh of its width each, rows of the height it is given, blanks
// before the 1st.
class DayGrid final : public QWidget {
public:
    // Both arrays are held by reference and read on each placement, so the cells can be filled in
    // after the grid is built, as MonthView does.
    DayGrid(std::array<DayCell*, 31>& cells, const std::array<TextBlock*, 7>& weekdays, QWidget* parent)
        : QWidget(parent)
        , m_cells(cells)
        , m_weekdays(weekdays)
    {
    }
    const MonthShape& shape() const { return m_shape; }
    /// The cell of `day` (1..31).
    DayCell* cell(int day) const { return m_cells[static_cast<size_t>(day - 1)]; }
    /// The label over `column` (0 = Sunday).
    TextBlock* weekday(int column) const { return m_weekdays[static_cast<size_t>(column)]; }
    // Places the cells again at once, so cells for days past the new month's end are hidden before
    // the next paint.
    void setShape(const MonthShape& shape)
    {
        m_shape = shape;
        place();
    }
    void setRowHeight(int height)
    {
        m_rowHeight = height;
        place();
    }
    int rows() const { return m_shape.rows; }
    // The preferred width is 7 × 46 = 322 px. The height follows the current row height.
    QSize sizeHint() const override { return {7 * DayCell::kHeight, m_shape.rows * m_rowHeight}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // The grid's height is fixed to rows × row height, for example 6 × 46 = 276. A 30-day month
    // leaves cell 31 hidden.
    void place()
    {
        setFixedHeight(m_shape.rows * m_rowHeight);
        for (int day = 1; day <= 31; ++day) {
            DayCell* cell = m_cells[static_cast<size_t>(day - 1)];
            if (day > m_shape.days) {
                cell->hide();
                continue;
            }
            // Column edges are rounded from exact sevenths, so the cells fill the row without a gap.
            const int col = m_shape.columnOf(day);
            // Integer division truncates. At a width of 300, column 0 spans 0..42 and column 1
            // spans 42..85, so each right edge is the next cell's left edge.
            const int left = width() * col / 7;
            const int right = width() * (col + 1) / 7;
            cell->setGeometry(left, m_shape.rowOf(day) * m_rowHeight, right - left, m_rowHeight);
            cell->show();
        }
    }

    std::array<DayCell*, 31>& m_cells;
    const std::array<TextBlock*, 7>& m_weekdays;
    MonthShape m_shape;
    int m_rowHeight = DayCell::kHeight;
};

// To a screen reader the month is a table: a week a row, a weekday a column under its named header, each day
// a cell that says its date and marks, selected when it is the chosen day, pressed to open it.
class DayGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit DayGridAccessible(DayGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Table)
    {
    }

    // Handing out the table interface lets a screen reader ask for cells by row and column.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const MonthShape& shape = grid()->shape();
        // With 3 blanks before the 1st, row 0 column 3 gives day 1 and row 1 column 0 gives day 5.
        // Blank cells and cells past the month's end have no widget, so they answer null.
        const int day = row * 7 + column - shape.leading + 1;
        if (column < 0 || column > 6 || day < 1 || day > shape.days) return nullptr;
        return QAccessible::queryAccessibleInterface(grid()->cell(day));
    }
    int columnCount() const override { return 7; }
    int rowCount() const override { return grid()->shape().rows; }
    QString columnDescription(int column) const override
    {
        // The headers are the weekday labels, whose accessible names are the full weekday names
        // that showMonth sets.
        return column < 0 || column > 6 ? QString() : grid()->weekday(column)->accessibleName();
    }
    QString rowDescription(int) const override { return {}; }

    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        // Only days of the shown month are scanned. showMonth marks only the day equal to the
        // selection, so this holds at most one cell.
        QList<QAccessibleInterface*> cells;
        for (int day = 1; day <= grid()->shape().days; ++day)
            if (grid()->cell(day)->marks().selected)
                cells << QAccessible::queryAccessibleInterface(grid()->cell(day));
        return cells;
    }
    // A day is chosen by pressing it, never a whole row or column.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    DayGrid* grid() const { return static_cast<DayGrid*>(widget()); }
};

// Each day cell reports itself as a table cell. It is always selectable, selected when its marks
// say so, and pressable. Its row, column and header come from the parent grid's shape.
class DayCellAccessible final : public QAccessibleWidget, public QAccessibleTableCellInterface {
public:
    explicit DayCellAccessible(DayCell* cell)
        : QAccessibleWidget(cell, QAccessible::Cell)
    {
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = cell()->marks().selected;
        return s;
    }

    QStringList actionNames() const override
    {
        // The press action is listed first, ahead of the widget's own actions.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            // A disabled cell ignores the press. click() emits clicked, which MonthView turns into
            // dayPicked.
            if (cell()->isEnabled()) cell()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    bool isSelected() const override { return cell()->marks().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        const DayGrid* g = grid();
        if (!g) return {};
        return {QAccessible::queryAccessibleInterface(g->weekday(g->shape().columnOf(cell()->date().day())))};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override
    {
        // The answer is −1 when the cell is not in a DayGrid or has not been given a date yet,
        // that is, before the first showMonth.
        return grid() && cell()->date().isValid() ? grid()->shape().columnOf(cell()->date().day()) : -1;
    }
    int rowIndex() const override
    {
        return grid() && cell()->date().isValid() ? grid()->shape().rowOf(cell()->date().day()) : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override
    {
        return grid() ? QAccessible::queryAccessibleInterface(grid()) : nullptr;
    }

private:
    DayCell* cell() const { return static_cast<DayCell*>(widget()); }
    // dynamic_cast yields null for a cell outside a DayGrid, and every caller checks for that.
    DayGrid* grid() const { return dynamic_cast<DayGrid*>(cell()->parentWidget()); }
};

// DayGrid has no Q_OBJECT, so its meta-object reports the class name "QWidget". The dynamic_cast
// tells it apart from ordinary widgets. For anything else the factory returns null, so Qt's
// default interfaces apply.
QAccessibleInterface* monthAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(DayCell::staticMetaObject.className()))
        return new DayCellAccessible(static_cast<DayCell*>(object));
    if (auto* grid = dynamic_cast<DayGrid*>(object); grid && className == QLatin1String("QWidget"))
        return new DayGridAccessible(grid);
    return nullptr;
}

} // namespace

DayCell::DayCell(const Clock& clock, QWidget* parent)
    : QAbstractButton(parent)
    , m_clock(clock)
{
    // A function-local static runs the installation only once per process, when the first DayCell
    // is built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(monthAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The kit's button view would make it a check box; it is a cell of the month's table.
    markOwnView(this);
    // Checked stands for selected (a cell says it as selected).
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // No cell takes focus by default. showMonth gives StrongFocus to the cursor day alone.
    setFocusPolicy(Qt::NoFocus);
    setFont(styledFont(textStyle(kTextLabel, ThemeColor::Ink), font()));
}

void DayCell::setDay(QDate date, const Marks& marks)
{
    m_date = date;
    m_marks = marks;
    setText(QString::number(date.day()));
    // The checked state mirrors marks.selected, and nextCheckState is a no-op, so a click never
    // flips it.
    setChecked(marks.selected);
    update();
}

std::optional<QColor> DayCell::feastColor() const
{
    if (!m_marks.feast) return std::nullopt;
    return themeColor(*m_marks.feast);
}

bool DayCell::isToday() const
{
    return m_date.isValid() && m_date == localDate(m_clock.now());
}

void DayCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    // The circle and the dot row beneath it are centred together in the cell.
    const int top = (height() - kCircle - 1 - kDotRowHeight) / 2;
    const QRectF circle((width() - kCircle) / 2.0, top, kCircle, kCircle);
    const bool today = isToday();
    const QColor gold = themeColor(ThemeColor::Gold);
    QFont f = font();
    // A disc for today takes precedence over the ring, so a selected today shows only the disc.
    if (today) {
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawEllipse(circle);
        f.setWeight(QFont::Bold);
    } else if (m_marks.selected) {
        p.setPen(QPen(gold, 1));
        p.setBrush(Qt::NoBrush);
        // Insetting by half a pixel keeps the 1 px stroke inside the circle.
        p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (showsFocusRing(this)) paintFocusRing(p, circle.adjusted(-4, -4, 4, 4), kCircle);
    p.setFont(f);
    p.setPen(themeColor(today ? ThemeColor::Bg : ThemeColor::Ink));
    p.drawText(circle, Qt::AlignCenter, text());

    QList<QColor> dots;
    if (m_marks.feast) dots << themeColor(*m_marks.feast);
    if (m_marks.reminders) dots << themeColor(ThemeColor::InkDim);
    // Two dots take 2 × (4 + 3) − 3 = 11 px and one dot takes 4. With no dots the width is −3, but
    // the loop below draws nothing.
    const int rowWidth = static_cast<int>(dots.size()) * (kDotSize + kDotGap) - kDotGap;
    double x = (width() - rowWidth) / 2.0;
    // The 4 px dot is centred in the 6 px band: 1 px below the circle plus 1 px of padding.
    const double y = circle.bottom() + 1 + (kDotRowHeight - kDotSize) / 2.0;
    p.setPen(Qt::NoPen);
    for (const QColor& c : dots) {
        p.setBrush(c);
        p.drawEllipse(QRectF(x, y, kDotSize, kDotSize));
        x += kDotSize + kDotGap;
    }
}

void DayCell::keyPressEvent(QKeyEvent* event)
{
    // Arrow and page keys only emit moveRequested. Every other key goes to QAbstractButton, which
    // handles activation.
    switch (event->key()) {
    case Qt::Key_Left:
        emit moveRequested(-1, 0);
        return;
    case Qt::Key_Right:
        emit moveRequested(1, 0);
        return;
    case Qt::Key_Up:
        // Moving by 7 days keeps the weekday and goes one row up or down.
        emit moveRequested(-7, 0);
        return;
    case Qt::Key_Down:
        emit moveRequested(7, 0);
        return;
    case Qt::Key_PageUp:
        emit moveRequested(0, -1);
        return;
    case Qt::Key_PageDown:
        emit moveRequested(0, 1);
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

MonthView::MonthView(const ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ButtonStyle arrow = ButtonStyle::link(ThemeColor::InkDim, kTextDisplay);
    arrow.padding = QMargins(16, 4, 16, 4);
    arrow.radius = kRadiusToggle;
    arrow.align = Qt::AlignHCenter;
    m_previous = new Button(arrow, QStringLiteral("\u2039"), this);
    m_next = new Button(arrow, QStringLiteral("\u203a"), this);
    m_title = new TextBlock(QString(), textStyle(kTextTitle, ThemeColor::Ink, kBold), Qt::AlignHCenter, this);
    markDialogTitle(m_title);
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(m_previous, 0, Qt::AlignVCenter);
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    header->addWidget(m_next, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(10);

    auto* weekdays = new QHBoxLayout;
    weekdays->setSpacing(0);
    for (size_t i = 0; i < m_weekdays.size(); ++i) {
        // Sunday, the day of worship and rest, in gold.
        m_weekdays[i] = new TextBlock(
            QString(), textStyle(kTextCaption, i == 0 ? ThemeColor::Gold : ThemeColor::InkFaint),
            Qt::AlignHCenter, this);
        weekdays->addWidget(m_weekdays[i], 1);
    }
    column->addLayout(weekdays);
    column->addSpacing(4);

    // The grid is built before the cells exist. It sees them through the reference to m_cells once
    // the loop below fills it.
    m_grid = new DayGrid(m_cells, m_weekdays, this);
    markOwnView(m_grid);
    for (int day = 1; day <= 31; ++day) {
        auto* cell = new DayCell(services.clock, m_grid);
        m_cells[static_cast<size_t>(day - 1)] = cell;
        // The view does not change its own selection. The receiver decides, then calls showMonth.
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { emit dayPicked(cell->date()); });
        connect(cell, &DayCell::moveRequested, this, [this](int days, int months) {
            // The move works from the cursor day, days first, then months. Right from 31 January
            // gives 1 February, in another month. Page Down from 31 January gives the last day of
            // February, because QDate::addMonths clamps to the month's end.
            emit selectionMoved(cursorDay().addDays(days).addMonths(months));
        });
    }
    column->addWidget(m_grid);
    column->addSpacing(10);
    m_hint = new TextBlock(QString(), textStyle(kTextCaption, ThemeColor::InkFaint), Qt::AlignHCenter, this);
    column->addWidget(m_hint);

    connect(m_previous, &QAbstractButton::clicked, this, [this] { emit monthStepped(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { emit monthStepped(1); });
}

void MonthView::showMonth(QDate month, QDate selected)
{
    // Normalising to the 1st lets cursorDay compare the shown month with firstOfMonth(m_selected).
    m_month = firstOfMonth(month);
    m_selected = selected;
    const Translator& tr = m_services.language.translator();
    m_title->setPlain(title());
    // The table of days is named by its month, as the title above it shows it.
    setAccessibleNameQuietly(m_grid, title());
    m_previous->setAccessibleName(tr.t(u"desktop.previousMonth"));
    m_next->setAccessibleName(tr.t(u"desktop.nextMonth"));
    // Index 0 is Sunday, matching the label order. A missing entry reads as an empty string.
    const QJsonArray initials = tr.object(u"weekday.short").toArray();
    const QJsonArray names = tr.object(u"weekday.full").toArray();
    for (size_t i = 0; i < m_weekdays.size(); ++i) {
        m_weekdays[i]->setPlain(initials.at(static_cast<qsizetype>(i)).toString());
        m_weekdays[i]->setAccessibleName(names.at(static_cast<qsizetype>(i)).toString());
    }
    m_hint->setPlain(tr.t(u"calendar.hint"));

    const MonthShape shape = monthShape(m_month);
    // The month is passed as 0..11.
    const QList<Feast> feasts =
        feastsOfMonth(m_month.year(), m_month.month() - 1, calendarChoices(m_services.store.settings()));
    const QList<Reminder>& reminders = m_services.store.settings().reminders;
    const QDate cursor = cursorDay();
    for (int day = 1; day <= shape.days; ++day) {
        const QDate date(m_month.year(), m_month.month(), day);
        // Of several feasts on one day, the first in the list gives the dot its colour.
        DayCell::Marks marks{.selected = date == m_selected,
                             .reminders = dayHasReminders(reminders, localDateKey(date))};
        for (const Feast& feast : feasts) {
            if (feast.date == date) {
                marks.feast = feastThemeColor(feast.color);
                break;
            }
        }
        DayCell* cell = m_cells[static_cast<size_t>(day - 1)];
        cell->setDay(date, marks);
        cell->setAccessibleName(cellName(date, marks));
        // Only cells up to shape.days are updated. Cells past the end keep stale state, but
        // setShape hides them.
        cell->setFocusPolicy(date == cursor ? Qt::StrongFocus : Qt::NoFocus);
    }
    // The shape is set after the cells, so place hides the unused ones. fitRows then uses the new
    // row count.
    static_cast<DayGrid*>(m_grid)->setShape(shape);
    fitRows();
}

void MonthView::setAvailableHeight(int height)
{
    m_available = height;
    fitRows();
}

void MonthView::fitRows()
{
    auto* grid = static_cast<DayGrid*>(m_grid);
    // Before the first showMonth the shape has no rows, which also avoids dividing by zero below.
    if (grid->rows() <= 0) return;
    int rowHeight = DayCell::kHeight;
    if (m_available > 0) {
        // Everything but the grid keeps its size; the rows share what is left, within their limits.
        const int others = heightAt(layout(), std::max(width(), 1)) - grid->height();
        rowHeight = std::clamp((m_available - others) / grid->rows(), DayCell::kMinHeight, DayCell::kHeight);
    }
    grid->setRowHeight(rowHeight);
}

void MonthView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The texts are reread only once a month has been shown. An invalid m_month means nothing has
    // been built yet.
    if (event->type() == QEvent::LanguageChange && m_month.isValid()) refresh();
}

void MonthView::focusDay()
{
    const QDate cursor = cursorDay();
    // The cursor is valid only after showMonth has run.
    if (cursor.isValid()) dayCell(cursor.day())->setFocus(Qt::OtherFocusReason);
}

QString MonthView::title() const
{
    return m_services.language.t(u"calendar.monthTitle", {{QStringLiteral("y"), m_month.year()},
                                                          {QStringLiteral("m"), m_month.month()}});
}

DayCell* MonthView::dayCell(int day) const
{
    // The answer is null outside 1..31. Days within that range that the month lacks still return
    // their hidden cell.
    return day >= 1 && day <= 31 ? m_cells[static_cast<size_t>(day - 1)] : nullptr;
}

QAbstractButton* MonthView::previousButton() const
{
    return m_previous;
}

QAbstractButton* MonthView::nextButton() const
{
    return m_next;
}

QString MonthView::cellName(QDate day, const DayCell::Marks& marks) const
{
    const Translator& tr = m_services.language.translator();
    QStringList parts{tr.t(u"desktop.fullDate", {{QStringLiteral("weekday"), weekdayName(day, tr)},
                                                 {QStringLiteral("date"), formatYmd(day, tr)}})};
    // Today is judged when the name is built, so the mark changes only at the next showMonth or
    // refresh.
    if (day == localDate(m_services.clock.now())) parts << tr.t(u"date.today");
    if (marks.feast) parts << tr.t(u"desktop.feastMark");
    if (marks.reminders) parts << tr.t(u"desktop.remindersMark");
    return parts.join(tr.t(u"desktop.listSeparator"));
}

QDate MonthView::cursorDay() const
{
    // With 15 March selected, March shown gives 15 March, while April shown gives 1 April.
    return firstOfMonth(m_selected) == m_month ? m_selected : m_month;
}

} // namespace hl
