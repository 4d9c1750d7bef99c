#pragma once

#include <QString>

namespace hl {

/// The shortest decimal that reads back as the same double, with no exponent and no trailing zeros:
/// 490, 473.88, 432.96000000000004, 0.86. Negative zero is written "0".
QString shortestNumber(double value);

/// `value` with exactly `decimals` digits after the point, rounded from its exact binary value with ties
/// away from zero: fixedNumber(828.1, 2) is "828.10", fixedNumber(0.125, 2) is "0.13".
QString fixedNumber(double value, int decimals);

} // namespace hl
