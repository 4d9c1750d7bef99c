/*
 * Places its items in rows from left to right and starts a new row when the next item's size hint
 * would pass the right edge. One routine, arrange, both measures the height for heightForWidth and
 * places the items for setGeometry, so the two always agree. Items that report themselves empty
 * are skipped. The layout owns the items it holds and deletes those still in it when it is
 * destroyed.
 */
#include "screens/calendar/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace hl {

FlowLayout::FlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const
{
    // The widest item alone on a row is the least it can do with.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        // The x > area.x() test keeps an item that is wider than the row on a row of its own, so
        // it never wraps forever. For example, with a width of 100, items of 60 and 50 and a gap
        // of 8, the second item would start at 68, and 68 + 50 > 100, so it wraps.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    // This is the bottom of the last row, measured from the top of rect, plus the bottom margin.
    // With no visible items it is just the two margins.
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

} // namespace hl
