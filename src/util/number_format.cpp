#include "util/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace hl {

QString shortestNumber(double value)
{
    if (value == 0.0 || !std::isfinite(value)) return QStringLiteral("0");
    std::array<char, 400> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    return QString::fromLatin1(buf.data(), static_cast<qsizetype>(res.ptr - buf.data()));
}

QString fixedNumber(double value, int decimals)
{
    if (!std::isfinite(value)) return QStringLiteral("0");
    // A double's exact decimal expansion ends within 1074 fractional digits, but for the magnitudes we
    // draw 60 more digits than asked always reach past the last non-zero one of interest: to_chars then
    // gives the exact digits, and the tie rule is applied by hand (to_chars would round ties to even).
    constexpr int kExtra = 60;
    std::array<char, 512> buf{};
    const double magnitude = std::fabs(value);
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::fixed,
                                   decimals + kExtra);
    std::string digits(buf.data(), res.ptr);
    const auto point = digits.find('.');
    std::string intPart = digits.substr(0, point);
    std::string frac = digits.substr(point + 1);
    const bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
    std::string kept = intPart + frac.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    const size_t intLen = kept.size() - static_cast<size_t>(decimals);
    std::string out = kept.substr(0, intLen);
    if (decimals > 0) out += '.' + kept.substr(intLen);
    const bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(value) && !allZero) out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace hl
