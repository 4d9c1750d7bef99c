/*
 * Stacks widgets in a vertical box with no margins or spacing, so room comes only from explicit
 * add and space calls. It also measures a widget or a layout at a given width. stacked builds a
 * new widget from a list of items and a parallel list of gaps.
 */
#include "ui/column.h"

#include <QVBoxLayout>

namespace hl {

// The box layout is installed on owner, which owns it; ColumnLayout keeps only the pointer and may
// be a temporary.
ColumnLayout::ColumnLayout(QWidget* owner)
    : m_layout(new QVBoxLayout(owner))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

QWidget* ColumnLayout::add(QWidget* widget, int above)
{
    // A zero or negative gap adds no spacer.
    if (above > 0) m_layout->addSpacing(above);
    m_layout->addWidget(widget);
    return widget;
}

void ColumnLayout::space(int px)
{
    m_layout->addSpacing(px);
}

int heightAt(const QWidget* widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

int heightAt(const QLayout* layout, int width)
{
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

QWidget* stacked(std::initializer_list<QWidget*> items, std::initializer_list<int> gaps)
{
    // The box has no parent; the caller takes ownership.
    auto* box = new QWidget;
    ColumnLayout column(box);
    auto gap = gaps.begin();
    for (QWidget* item : items) {
        // Gaps pair with items in order. Items past the end of gaps get none, and extra gaps are
        // ignored: items {a,b,c} with gaps {0,8} put 8 px above b and nothing above c.
        column.add(item, gap != gaps.end() ? *gap : 0);
        if (gap != gaps.end()) ++gap;
    }
    return box;
}

} // namespace hl
