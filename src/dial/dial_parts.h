#pragma once

// The steps of drawing one dial, shared by the two files that hold them. Not for use outside the builder.

#include "dial/dial_builder.h"

namespace hl::dialparts {

/// What every step reads: the inputs, the moment, the resolved layout and the scene being built.
struct Context {
    const DialInputs& in;
    const QDateTime& now;
    const BandLayout& layout;
    DialScene& dial;
    const ThemePalette& tc;
};

/// A text centred on (x, y) in `color`, with no stroke whatever its group inherits.
Node label(double x, double y, const QString& text, double size, const QString& color, int weight = 400,
           double spacing = 0);

void addSeasonRing(const Context& c, Node& root, const Band& band);
void addMonthRing(const Context& c, Node& root, const Band& band);
void addDateRing(const Context& c, Node& root, const Band& band);
void addWeekRing(const Context& c, Node& root, const Band& band);
void addProgressPointer(const Context& c, Node& root);

void addFace(const Context& c, Node& root);
void addPrayerMarks(const Context& c, Node& root);
void addHands(const Context& c, Node& root);

} // namespace hl::dialparts
