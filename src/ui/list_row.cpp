/*
 * Builds one list row as a Card around a horizontal layout of lead and body.
 */
#include "ui/list_row.h"

#include "ui/metrics.h"

#include <QHBoxLayout>

namespace hl {

Card* listRow(QWidget* lead, QWidget* body, RowFrame frame, int padding)
{
    const bool ruled = frame == RowFrame::Rule;
    auto* row = new Card({.fill = std::nullopt,
                          .border = ThemeColor::Line,
                          .radius = ruled ? 0 : metrics::kRadiusCard,
                          .frame = ruled ? CardFrame::TopRule : CardFrame::Box});
    auto* layout = new QHBoxLayout(row);
    // A ruled row has no side padding, because its rule spans the full width: padding 10 gives
    // margins 0, 10, 0, 10.
    layout->setContentsMargins(ruled ? 0 : padding, padding, ruled ? 0 : padding, padding);
    layout->setSpacing(metrics::kGapTile);
    layout->addWidget(lead, 0, ruled ? Qt::AlignTop : Qt::AlignVCenter);
    // The body of a ruled row fills the row's height, while a card row's body is centred.
    if (ruled)
        layout->addWidget(body, 1);
    else
        layout->addWidget(body, 1, Qt::AlignVCenter);
    return row;
}

} // namespace hl
