/*
 * Places owned layout items in wrapping rows through one routine, arrange, which only measures for
 * heightForWidth and sizeHint and also sets geometries for setGeometry. Items that report isEmpty,
 * such as hidden widgets, are skipped in every size and placement. A row takes items until the
 * next one plus its gap would pass the width.
 */
#include "ui/flow_layout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace hl {

FlowLayout::FlowLayout(QWidget* parent, int gap, double itemShare, Qt::Alignment rowAlign)
    : QLayout(parent)
    , m_gap(gap)
    , m_share(itemShare)
    , m_rowAlign(rowAlign)
{
    // Starts with no margins instead of the style's; a caller may still set its own afterwards.
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns every item handed to addItem and deletes what remains when it goes.
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    // An out-of-range index answers null and leaves the layout valid, so a loop calling takeAt(0)
    // until null stops cleanly.
    if (index < 0 || index >= m_items.size()) return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return arrange(QRect(0, 0, width, 0), false) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const
{
    // As wide as all items in one row would be; the height is the one of heightForWidth.
    int width = 0;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty()) width += item->sizeHint().width() + m_gap;
    // Each counted item added one trailing gap, so the last is taken off: items 40 and 60 wide
    // with gap 8 give 48 + 68 - 8 = 108. With no items the max keeps the width at 0.
    width = std::max(0, width - m_gap);
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), heightForWidth(width + m.left() + m.right())};
}

QSize FlowLayout::minimumSize() const
{
    // With shares, any width will do; otherwise the widest item alone on a row is the least it does with.
    QSize size;
    // Shared widths shrink with the row, so only the margins are a lower bound then.
    if (m_share <= 0)
        for (const QLayoutItem* item : m_items)
            if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::itemHeight(QLayoutItem* item, int width) const
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Kept at 1 or more so a zero-width measure still gives each item a positive width. With share
    // 0.3 on 300 px, each item is 90 and 90+8+90+8+90 = 286 fits three per row.
    const int areaW = std::max(1, area.width());
    const int shareW = std::max(1, static_cast<int>(m_share * areaW));
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) shown << item;

    int y = 0;
    qsizetype first = 0;
    while (first < shown.size()) {
        // As many items as fit in the row, at least one.
        QList<int> widths;
        int used = 0;
        qsizetype end = first;
        for (; end < shown.size(); ++end) {
            const int w = m_share > 0 ? shareW : std::min(areaW, shown[end]->sizeHint().width());
            const int next = used + (widths.isEmpty() ? 0 : m_gap) + w;
            // The first item of a row is always taken, even when too wide, so the loop always
            // advances.
            if (!widths.isEmpty() && next > areaW) break;
            used = next;
            widths << w;
        }
        int rowH = 0;
        for (qsizetype i = first; i < end; ++i)
            rowH = std::max(rowH, itemHeight(shown[i], widths[i - first]));
        if (apply) {
            // Only AlignHCenter is honoured; with 286 of 300 px used the row starts 7 px in. Any
            // other alignment starts at the left.
            int x = area.x() + (m_rowAlign & Qt::AlignHCenter ? (areaW - used) / 2 : 0);
            for (qsizetype i = first; i < end; ++i) {
                const int w = widths[i - first];
                // Without shares each item keeps its own height at its width and sits at the row's
                // top.
                const int h = m_share > 0 ? rowH : itemHeight(shown[i], w);
                shown[i]->setGeometry(QRect(x, area.y() + y, w, h));
                x += w + m_gap;
            }
        }
        y += rowH + m_gap;
        first = end;
    }
    // A gap was added after the last row too, so it is removed; no shown item gives height 0.
    return shown.isEmpty() ? 0 : y - m_gap;
}

} // namespace hl
