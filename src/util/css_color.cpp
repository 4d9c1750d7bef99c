/*
 * Reads palette colour texts into QColor. cssColor trims the text and picks a parser by its
 * prefix: hex digits after "#", or the comma list inside "rgb(...)" or "rgba(...)". Each parser
 * gives a transparent colour for anything it cannot read. withAlpha works the other way, appending
 * an alpha byte to a colour text.
 */
#include "util/css_color.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace hl {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    // -1 marks a non-hex character, which fromHex turns into a transparent colour.
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

QColor fromHex(QStringView hex)
{
    std::array<int, 8> d{};
    for (qsizetype i = 0; i < hex.size(); ++i) {
        d[static_cast<size_t>(i)] = hexValue(hex[i]);
        if (d[static_cast<size_t>(i)] < 0) return QColor(Qt::transparent);
    }
    switch (hex.size()) {
    case 3:
        // Each short digit is doubled: 0xa × 17 = 0xaa = 170.
        return QColor(d[0] * 17, d[1] * 17, d[2] * 17);
    case 6:
        return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    case 8:
        return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
    default:
        return QColor(Qt::transparent);
    }
}

QColor fromFunction(QStringView args, bool hasAlpha)
{
    const auto parts = args.split(u',');
    if (parts.size() != (hasAlpha ? 4 : 3)) return QColor(Qt::transparent);
    std::array<double, 4> v{0, 0, 0, 1};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        v[static_cast<size_t>(i)] = parts[i].trimmed().toDouble(&ok);
        if (!ok) return QColor(Qt::transparent);
    }
    // Channels round to the nearest integer and are held in 0..255, so "rgb(255, 128.6, -3)" gives
    // 255, 129, 0; rgb() leaves the alpha at 1.
    auto channel = [](double c) { return std::clamp(static_cast<int>(std::lround(c)), 0, 255); };
    QColor c(channel(v[0]), channel(v[1]), channel(v[2]));
    c.setAlphaF(static_cast<float>(std::clamp(v[3], 0.0, 1.0)));
    return c;
}

} // namespace

QColor cssColor(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'#')) return fromHex(text.mid(1));
    if (text.startsWith(u"rgba(") && text.endsWith(u')'))
        return fromFunction(text.mid(5, text.size() - 6), true);
    if (text.startsWith(u"rgb(") && text.endsWith(u')'))
        return fromFunction(text.mid(4, text.size() - 5), false);
    return QColor(Qt::transparent);
}

QString withAlpha(QStringView color, int alpha)
{
    // The alpha is clamped to 0..255 and padded to two lowercase hex digits: 51 appends "33", 300
    // appends "ff".
    return color.toString() + QStringLiteral("%1").arg(std::clamp(alpha, 0, 255), 2, 16, QLatin1Char('0'));
}

} // namespace hl
