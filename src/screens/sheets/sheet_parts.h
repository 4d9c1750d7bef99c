#pragma once

#include <QDate>
#include <QString>

namespace hl {

class TextBlock;

// What the sheets share among themselves.

/// Room kept free at the right of a sheet's first lines, so that they never run under the host's "✕": the
/// ring's 28 px less the card's 20 px margin beyond its 16, and a gap.
inline constexpr int kCloseButtonRoom = 32;

/// The title (20 px, 600, `ink`) and, 10 px after it on the same baseline, the English caption in capitals
/// (12 px, `gold`, spacing 1.5); the caption wraps under the title when the line is full. It keeps clear of
/// the close button.
TextBlock* sheetHeader(const QString& title, const QString& captionEn);

/// Month and day without leading zeros, "4/20".
QString shortDate(QDate date);
/// At least two digits: 7 -> "07".
QString twoDigits(int n);

} // namespace hl
