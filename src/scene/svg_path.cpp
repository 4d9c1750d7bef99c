#include "scene/scene_render.h"

#include "scene/scene_style.h"

#include <QHashFunctions>

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace hl {

namespace {

// The tokenizer follows the SVG path-data grammar: numbers may run into each other when the next one starts
// with a sign or a second decimal point ("10-20", ".5.5"), and arc flags are single characters, so "0110 10"
// reads as the flags 0 and 1 followed by 10.
class Cursor {
public:
    explicit Cursor(QStringView d)
        : m_p(d.data())
        , m_end(d.data() + d.size())
    {
    }

    bool atEnd() const { return m_p == m_end; }
    char16_t peek() const { return atEnd() ? u'\0' : m_p->unicode(); }
    void advance() { ++m_p; }

    void skipWsp()
    {
        while (!atEnd() && isWsp(peek()))
            ++m_p;
    }

    /// wsp* [","] wsp*
    void skipCommaWsp()
    {
        skipWsp();
        if (peek() == u',') {
            ++m_p;
            skipWsp();
        }
    }

    bool startsNumber() const
    {
        const char16_t c = peek();
        return isDigit(c) || c == u'.' || c == u'-' || c == u'+';
    }

    bool number(double& out)
    {
        const QChar* start = m_p;
        std::array<char, 64> buf{};
        size_t n = 0;
        bool fits = true;
        auto take = [&] {
            if (n < buf.size())
                buf[n++] = static_cast<char>(m_p->unicode());
            else
                fits = false;
            ++m_p;
        };
        bool negative = false;
        if (peek() == u'-' || peek() == u'+') {
            negative = peek() == u'-';
            ++m_p;
        }
        const QChar* unsignedStart = m_p;
        int digits = 0;
        while (isDigit(peek())) {
            take();
            ++digits;
        }
        if (peek() == u'.') {
            take();
            while (isDigit(peek())) {
                take();
                ++digits;
            }
        }
        if (digits == 0) {
            m_p = start;
            return false;
        }
        if (peek() == u'e' || peek() == u'E') {
            // An exponent needs digits; without them the number ends before the 'e', which then fails as a
            // command letter.
            const QChar* q = m_p + 1;
            if (q != m_end && (q->unicode() == u'-' || q->unicode() == u'+')) ++q;
            if (q != m_end && isDigit(q->unicode())) {
                take();
                if (peek() == u'-' || peek() == u'+') take();
                while (isDigit(peek()))
                    take();
            }
        }
        double value = 0;
        if (fits) {
            const auto res = std::from_chars(buf.data(), buf.data() + n, value);
            if (res.ec != std::errc{}) {
                m_p = start;
                return false;
            }
        } else {
            bool ok = false;
            // The sign was read above and is applied below, once.
            value = QStringView(unsignedStart, m_p).toDouble(&ok);
            if (!ok) {
                m_p = start;
                return false;
            }
        }
        if (!std::isfinite(value)) {
            m_p = start;
            return false;
        }
        out = negative ? -value : value;
        return true;
    }

    bool flag(bool& out)
    {
        const char16_t c = peek();
        if (c != u'0' && c != u'1') return false;
        out = c == u'1';
        ++m_p;
        return true;
    }

private:
    static bool isWsp(char16_t c)
    {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    }
    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    const QChar* m_p;
    const QChar* m_end;
};

int argumentCount(char16_t command)
{
    switch (command) {
    case u'M':
    case u'L':
    case u'T':
        return 2;
    case u'H':
    case u'V':
        return 1;
    case u'C':
        return 6;
    case u'S':
    case u'Q':
        return 4;
    case u'A':
        return 7;
    case u'Z':
        return 0;
    default:
        return -1;
    }
}

char16_t upper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

/// Reads the arguments of one segment, all or nothing, so that a segment cut short is not drawn.
bool readArguments(Cursor& in, char16_t command, std::array<double, 7>& args)
{
    const int count = argumentCount(command);
    for (int i = 0; i < count; ++i) {
        if (i > 0) in.skipCommaWsp();
        if (command == u'A' && (i == 3 || i == 4)) {
            bool f = false;
            if (!in.flag(f)) return false;
            args[static_cast<size_t>(i)] = f ? 1 : 0;
        } else if (!in.number(args[static_cast<size_t>(i)])) {
            return false;
        }
    }
    return true;
}

QPointF reflect(QPointF control, QPointF about)
{
    return 2 * about - control;
}

double vectorAngle(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

/// An elliptical arc as cubic Béziers: endpoint to centre parameterisation, then one cubic per quarter turn
/// or less, which keeps the radial error below 0.03 % of the radius.
void arcTo(QPainterPath& path, QPointF from, double rx, double ry, double xAxisRotation, bool largeArc,
           bool sweep, QPointF to)
{
    if (from == to) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = xAxisRotation * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx2 = (from.x() - to.x()) / 2;
    const double dy2 = (from.y() - to.y()) / 2;
    const double x1p = cosPhi * dx2 + sinPhi * dy2;
    const double y1p = -sinPhi * dx2 + cosPhi * dy2;

    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double num = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
    const double den = rx2 * y1p * y1p + ry2 * x1p * x1p;
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    if (largeArc == sweep) coef = -coef;
    const double cxp = coef * rx * y1p / ry;
    const double cyp = -coef * ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;

    const double ux = (x1p - cxp) / rx;
    const double uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx;
    const double vy = (-y1p - cyp) / ry;
    const double theta1 = vectorAngle(1, 0, ux, uy);
    double delta = vectorAngle(ux, uy, vx, vy);
    constexpr double kTau = 2 * std::numbers::pi;
    if (!sweep && delta > 0)
        delta -= kTau;
    else if (sweep && delta < 0)
        delta += kTau;
    // Radii so far from the chord that the arithmetic overflows or underflows leave no ellipse to follow;
    // renderers then draw the straight line, and counting segments of a NaN sweep would be undefined.
    if (!std::isfinite(delta) || !std::isfinite(theta1) || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(rx) || !std::isfinite(ry)) {
        path.lineTo(to);
        return;
    }

    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kTau / 4) - 1e-9)));
    const double step = delta / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t) {
        const double ex = rx * std::cos(t);
        const double ey = ry * std::sin(t);
        return QPointF(cx + cosPhi * ex - sinPhi * ey, cy + sinPhi * ex + cosPhi * ey);
    };
    auto derivative = [&](double t) {
        const double ex = -rx * std::sin(t);
        const double ey = ry * std::cos(t);
        return QPointF(cosPhi * ex - sinPhi * ey, sinPhi * ex + cosPhi * ey);
    };
    double t0 = theta1;
    QPointF p0 = from;
    for (int i = 0; i < segments; ++i) {
        const double t1 = (i + 1 == segments) ? theta1 + delta : t0 + step;
        const QPointF p1 = (i + 1 == segments) ? to : point(t1);
        path.cubicTo(p0 + k * derivative(t0), p1 - k * derivative(t1), p1);
        t0 = t1;
        p0 = p1;
    }
}

struct FlatKey {
    QString d;
    int density;
    bool operator==(const FlatKey&) const = default;
};

struct FlatKeyHasher {
    size_t operator()(const FlatKey& k) const noexcept { return qHashMulti(0, k.d, k.density); }
};

struct QStringHasher {
    size_t operator()(const QString& s) const noexcept { return qHash(s); }
};

// Each distinct path string of the dial (a few hundred, most of them the same from second to second) is
// parsed once; a clear-all on overflow keeps the memory bounded without any bookkeeping on the hot path.
constexpr size_t kPathCacheLimit = 4096;

} // namespace

QPainterPath parseSvgPath(QStringView d)
{
    Cursor in(d);
    in.skipWsp();
    if (in.peek() != u'M' && in.peek() != u'm') return {};
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);

    QPointF current;
    QPointF subpathStart;
    QPointF lastCubicControl;
    QPointF lastQuadControl;
    char16_t previous = 0; // the upper-case command of the previous segment
    bool closed = false;   // a drawing command after Z starts a new subpath at the closed one's start
    char16_t command = 0;
    std::array<double, 7> a{};

    while (true) {
        in.skipWsp();
        if (in.atEnd()) break;
        const char16_t c = in.peek();
        if (argumentCount(upper(c)) >= 0) {
            command = c;
            in.advance();
            in.skipCommaWsp();
        } else if (command != 0 && upper(command) != u'Z' && in.startsNumber()) {
            // A repeated command: after a moveto the extra pairs are linetos of the same case.
            if (command == u'M')
                command = u'L';
            else if (command == u'm')
                command = u'l';
        } else {
            break;
        }
        const char16_t op = upper(command);
        const bool relative = command != op;
        if (!readArguments(in, op, a)) break;
        in.skipCommaWsp();

        const QPointF base = relative ? current : QPointF();
        auto pt = [&](size_t i) { return QPointF(a[i], a[i + 1]) + base; };
        if (op != u'M' && op != u'Z' && closed) {
            path.moveTo(subpathStart);
            closed = false;
        }
        switch (op) {
        case u'M':
            current = subpathStart = pt(0);
            path.moveTo(current);
            closed = false;
            break;
        case u'L':
            current = pt(0);
            path.lineTo(current);
            break;
        case u'H':
            current.setX(a[0] + (relative ? current.x() : 0));
            path.lineTo(current);
            break;
        case u'V':
            current.setY(a[0] + (relative ? current.y() : 0));
            path.lineTo(current);
            break;
        case u'C':
            lastCubicControl = pt(2);
            current = pt(4);
            path.cubicTo(pt(0), lastCubicControl, current);
            break;
        case u'S': {
            const QPointF c1 =
                (previous == u'C' || previous == u'S') ? reflect(lastCubicControl, current) : current;
            lastCubicControl = pt(0);
            current = pt(2);
            path.cubicTo(c1, lastCubicControl, current);
            break;
        }
        case u'Q':
            lastQuadControl = pt(0);
            current = pt(2);
            path.quadTo(lastQuadControl, current);
            break;
        case u'T':
            lastQuadControl =
                (previous == u'Q' || previous == u'T') ? reflect(lastQuadControl, current) : current;
            current = pt(0);
            path.quadTo(lastQuadControl, current);
            break;
        case u'A': {
            const QPointF to = pt(5);
            arcTo(path, current, a[0], a[1], a[2], a[3] != 0, a[4] != 0, to);
            current = to;
            break;
        }
        case u'Z':
            path.closeSubpath();
            current = subpathStart;
            closed = true;
            break;
        default:
            break;
        }
        previous = op;
    }
    return path;
}

QPainterPath cachedSvgPath(const QString& d)
{
    thread_local std::unordered_map<QString, QPainterPath, QStringHasher> cache;
    if (const auto it = cache.find(d); it != cache.end()) return it->second;
    if (cache.size() >= kPathCacheLimit) cache.clear();
    return cache.emplace(d, parseSvgPath(d)).first->second;
}

} // namespace hl

namespace hl::scene_detail {

QPainterPath flattenedSvgPath(const QString& d, double pixelsPerUnit)
{
    // Densities in steps of a quarter octave, rounded up, so that a painter scale that varies a little reuses
    // the entry and the flattening is never coarser than asked.
    const int step = static_cast<int>(std::ceil(std::log2(std::max(pixelsPerUnit, 1e-6)) * 4));
    thread_local std::unordered_map<FlatKey, QPainterPath, FlatKeyHasher> cache;
    FlatKey key{d, step};
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= kPathCacheLimit) cache.clear();

    const QPainterPath path = cachedSvgPath(d);
    bool curved = false;
    for (int i = 0; i < path.elementCount() && !curved; ++i)
        curved = path.elementAt(i).isCurveTo();
    QPainterPath flat;
    if (!curved) {
        flat = path;
    } else {
        // Qt flattens to a quarter of a unit of the space it is given; twice the device density puts the
        // chords within an eighth of a pixel of the curve. Finer costs a round join at every chord, most of a
        // busy picture's paint time, for no difference anyone can see.
        const double density = std::exp2(step / 4.0) * 2;
        const QTransform up = QTransform::fromScale(density, density);
        for (const QPolygonF& polygon : path.toSubpathPolygons(up)) {
            QPolygonF local;
            local.reserve(polygon.size());
            for (const QPointF& p : polygon)
                local << p / density;
            flat.addPolygon(local);
        }
        flat.setFillRule(Qt::WindingFill);
    }
    return cache.emplace(std::move(key), std::move(flat)).first->second;
}

} // namespace hl::scene_detail
