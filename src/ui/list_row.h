#pragma once

#include "ui/card.h"

namespace hl {

/// How a list row is framed: a 1 px `line` rule along its top, or a card all round (1 px `line`, corner
/// radius 12).
enum class RowFrame { Rule, Card };

/// A row of a list: `lead` (a glyph tile) and `body` (a column of texts, taking the rest of the width)
/// 12 px apart. A ruled row has `padding` px above and below and its lead at the top; a card row has
/// `padding` px all round and both centred vertically.
Card* listRow(QWidget* lead, QWidget* body, RowFrame frame = RowFrame::Rule, int padding = 10);

} // namespace hl
