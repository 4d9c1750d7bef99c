/*
 * Writes a scene as a standalone SVG 1.1 document. toSvg emits the header, mapping the pixel size
 * onto a viewBox of the scene size, and hands one output string to SvgWriter. The writer walks the
 * tree, resolving each node's style with the same inherit the painter uses. It skips non-finite
 * nodes and zero-opacity subtrees. For each leaf it writes the geometry, then the node's own style
 * attributes, then the fill and stroke opacities. Group opacity and colour alpha are folded into
 * those opacities, because group elements carry none. All text and attribute values pass through
 * appendEscaped.
 */
#include "scene/scene_render.h"

#include "scene/scene_style.h"
#include "util/css_color.h"
#include "util/number_format.h"

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

using scene_detail::ResolvedStyle;

QString num(double v)
{
    return shortestNumber(v);
}

/// Opacities carry four decimals: finer steps cannot show in 8-bit channels, and QColor's own alpha steps
/// would otherwise print as long fractions.
QString opacityNumber(double v)
{
    // Example: 0.123456 becomes 1234.56, which rounds to 1235 and prints as 0.1235. Values outside
    // 0 to 1 are clamped first.
    return shortestNumber(std::round(std::clamp(v, 0.0, 1.0) * 10000) / 10000);
}

/// `s` escaped for element content or a double-quoted attribute; characters XML cannot carry are dropped.
void appendEscaped(QString& out, QStringView s, bool attribute)
{
    // Quotes are escaped in content too, so one routine serves both uses.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            continue;
        case u'<':
            out += u"&lt;";
            continue;
        case u'>':
            out += u"&gt;";
            continue;
        case u'"':
            out += u"&quot;";
            continue;
        case u'\'':
            out += u"&apos;";
            continue;
        // XML parsers turn a literal tab or newline in an attribute into a space, so in attributes
        // they become character references.
        case u'\t':
            out += attribute ? u"&#9;" : u"\t";
            continue;
        case u'\n':
            out += attribute ? u"&#10;" : u"\n";
            continue;
        // A literal carriage return would be normalised away by the parser in both places, so it
        // is always written as a reference.
        case u'\r':
            out += u"&#13;";
            continue;
        default:
            break;
        }
        // A surrogate pair is copied whole. A lone surrogate, a control character below 0x20,
        // U+FFFE and U+FFFF are all dropped, since XML cannot carry them.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += c;
            out += s[++i];
        } else if (!c.isSurrogate() && c.unicode() >= 0x20 && c.unicode() != 0xFFFE &&
                   c.unicode() != 0xFFFF) {
            out += c;
        }
    }
}

/// A colour as SVG 1.1 reads it plus the alpha it carried: opaque forms pass through unchanged, translucent
/// ones ("#rrggbbaa", "rgba()") become "#rrggbb" and hand their alpha to fill-opacity / stroke-opacity, and
/// what the painter would not draw at all becomes "none".
struct SvgColor {
    QString value;
    double alpha = 1;
};

// Example: "#ff000080" is not one of the opaque forms, so it becomes "#ff0000" with an alpha of
// about 0.502. "rgba(" fails the "rgb(" test at its fourth character. Any colour whose alpha is 0
// becomes no paint.
SvgColor svgColor(const QString& s)
{
    if (s == kNoPaint) return {s, 1};
    const QColor c = cssColor(s);
    if (c.alpha() == 0) return {kNoPaint, 1};
    const QString trimmed = s.trimmed();
    const bool opaqueForm = (trimmed.startsWith(u'#') && (trimmed.size() == 4 || trimmed.size() == 7)) ||
                            trimmed.startsWith(u"rgb(");
    if (opaqueForm) return {trimmed, 1};
    return {c.name(QColor::HexRgb), c.alphaF()};
}

// These are the same checks qtDashPattern makes, so a dash array written here matches the one the
// painter uses.
bool validDashes(const std::vector<double>& d)
{
    double total = 0;
    for (double v : d) {
        if (!(v >= 0) || !std::isfinite(v)) return false;
        total += v;
    }
    return total > 0;
}

// Parts are written in qTransform's order: translate, rotate, scale. Identity parts are omitted,
// and a rotation about the origin drops its centre.
QString transformAttribute(const Transform& t)
{
    QStringList parts;
    if (t.tx != 0 || t.ty != 0) parts << QStringLiteral("translate(%1 %2)").arg(num(t.tx), num(t.ty));
    if (t.angle != 0) {
        if (t.cx != 0 || t.cy != 0)
            parts << QStringLiteral("rotate(%1 %2 %3)").arg(num(t.angle), num(t.cx), num(t.cy));
        else
            parts << QStringLiteral("rotate(%1)").arg(num(t.angle));
    }
    if (t.scale != 1) parts << QStringLiteral("scale(%1)").arg(num(t.scale));
    return parts.join(u' ');
}

const char16_t* capName(LineCap c)
{
    switch (c) {
    case LineCap::Round:
        return u"round";
    case LineCap::Square:
        return u"square";
    case LineCap::Butt:
        break;
    }
    return u"butt";
}

const char16_t* joinName(LineJoin j)
{
    switch (j) {
    case LineJoin::Round:
        return u"round";
    case LineJoin::Bevel:
        return u"bevel";
    case LineJoin::Miter:
        break;
    }
    return u"miter";
}

// Appends to the caller's string. `depth` only sets the indentation, two spaces per level.
class SvgWriter {
public:
    QString& out;

    void writeRoot(const Node& root)
    {
        const ResolvedStyle s = scene_detail::inherit(scene_detail::rootStyle(), root);
        // The dropped root group's opacity still travels in `s`, and leafOpacities folds it into
        // each leaf.
        if (root.kind == NodeKind::Group && root.transform.isIdentity() && !hasStyle(root.style) &&
            scene_detail::isFinite(root) && s.opacity > 0) {
            // A plain root group adds nothing to the document.
            for (const Node& c : root.children)
                write(c, s, 1);
        } else {
            // A root that cannot be dropped is written whole. Its parent is rootStyle, since write
            // applies the root's own style itself.
            write(root, scene_detail::rootStyle(), 1);
        }
    }

    void write(const Node& n, const ResolvedStyle& parent, int depth)
    {
        if (!scene_detail::isFinite(n)) return;
        const ResolvedStyle s = scene_detail::inherit(parent, n);
        // Once the accumulated opacity reaches zero, every leaf below would be invisible, so the
        // whole subtree is left out.
        if (s.opacity <= 0) return;

        if (n.kind == NodeKind::Group) {
            open(u"g", depth);
            commonAttributes(n);
            if (n.children.empty()) {
                out += u"/>\n";
                return;
            }
            out += u">\n";
            for (const Node& c : n.children)
                write(c, s, depth + 1);
            indent(depth);
            out += u"</g>\n";
            return;
        }
        // writeGeometry checks before it opens a tag, so a shape SVG would not render leaves no
        // partial element behind.
        if (!writeGeometry(n, depth)) return;
        commonAttributes(n);
        leafOpacities(n, s);
        if (n.kind == NodeKind::Text) {
            out += u'>';
            appendEscaped(out, n.text, false);
            out += u"</text>\n";
        } else {
            out += u"/>\n";
        }
    }

private:
    // Opacity is left out here: a root that sets only opacity is still dropped, because its
    // opacity is carried down instead.
    static bool hasStyle(const Style& st)
    {
        return st.fill || st.stroke || st.strokeWidth || st.lineCap || st.lineJoin || st.dashArray ||
               st.fillRule;
    }

    void indent(int depth)
    {
        for (int i = 0; i < depth; ++i)
            out += u"  ";
    }

    void open(QStringView tag, int depth)
    {
        indent(depth);
        out += u'<';
        out += tag;
    }

    void attr(QStringView name, QStringView value)
    {
        out += u' ';
        out += name;
        out += u"=\"";
        appendEscaped(out, value, true);
        out += u'"';
    }

    void attr(QStringView name, double value) { attr(name, num(value)); }

    // The start tag is left open so that commonAttributes and leafOpacities can add to it. The
    // caller closes it.
    bool writeGeometry(const Node& n, int depth)
    {
        switch (n.kind) {
        case NodeKind::Path:
            open(u"path", depth);
            attr(u"d", n.d);
            return true;
        case NodeKind::Circle:
            if (!(n.r > 0)) return false;
            open(u"circle", depth);
            attr(u"cx", n.x);
            attr(u"cy", n.y);
            attr(u"r", n.r);
            return true;
        case NodeKind::Ellipse:
            if (!(n.rx > 0 && n.ry > 0)) return false;
            open(u"ellipse", depth);
            attr(u"cx", n.x);
            attr(u"cy", n.y);
            attr(u"rx", n.rx);
            attr(u"ry", n.ry);
            return true;
        case NodeKind::Line:
            open(u"line", depth);
            attr(u"x1", n.x);
            attr(u"y1", n.y);
            attr(u"x2", n.x2);
            attr(u"y2", n.y2);
            return true;
        case NodeKind::Rect: {
            if (!(n.width > 0 && n.height > 0)) return false;
            open(u"rect", depth);
            attr(u"x", n.x);
            attr(u"y", n.y);
            attr(u"width", n.width);
            attr(u"height", n.height);
            // The corner radii as the painter resolves them, which is also what SVG's own rules give.
            const QSizeF r = scene_detail::rectRadii(n);
            // For a rect of positive size, rectRadii returns either both radii zero or both
            // positive, so the radii are written only for rounded corners.
            if (r.width() > 0 && r.height() > 0) {
                attr(u"rx", r.width());
                attr(u"ry", r.height());
            }
            return true;
        }
        case NodeKind::Polygon:
        case NodeKind::Polyline: {
            if (n.points.size() < 2) return false;
            open(n.kind == NodeKind::Polygon ? u"polygon" : u"polyline", depth);
            QString pts;
            for (const QPointF& p : n.points) {
                if (!pts.isEmpty()) pts += u' ';
                pts += num(p.x()) + u',' + num(p.y());
            }
            attr(u"points", pts);
            return true;
        }
        case NodeKind::Text:
            if (n.text.isEmpty() || !(n.fontSize > 0)) return false;
            open(u"text", depth);
            attr(u"x", n.x);
            attr(u"y", n.y);
            // These centre the text on (x, y), the same point the hit tester's text box is centred
            // on.
            attr(u"text-anchor", u"middle");
            attr(u"dominant-baseline", u"central");
            attr(u"font-size", n.fontSize);
            // The weight is clamped to CSS's range, so 1000 is written as 900.
            if (n.fontWeight != 400) attr(u"font-weight", std::clamp(n.fontWeight, 100, 900));
            if (n.letterSpacing != 0) attr(u"letter-spacing", n.letterSpacing);
            // SVG collapses whitespace by default. Leading, trailing or doubled spaces, tabs and
            // newlines need xml:space preserve to survive.
            if (n.text.startsWith(u' ') || n.text.endsWith(u' ') || n.text.contains(u"  ") ||
                n.text.contains(u'\t') || n.text.contains(u'\n'))
                attr(u"xml:space", u"preserve");
            return true;
        case NodeKind::Group:
            break;
        }
        return false;
    }

    void commonAttributes(const Node& n)
    {
        // Only what the node itself sets is written. Inheritance is left to the SVG renderer,
        // which follows the same rules as inherit.
        if (!n.transform.isIdentity()) attr(u"transform", transformAttribute(n.transform));
        const Style& st = n.style;
        // svgColor drops the colour's alpha here. leafOpacities writes that alpha back as an
        // opacity.
        if (st.fill) attr(u"fill", svgColor(*st.fill).value);
        if (st.fillRule) attr(u"fill-rule", *st.fillRule == FillRule::EvenOdd ? u"evenodd" : u"nonzero");
        if (st.stroke) attr(u"stroke", svgColor(*st.stroke).value);
        // A negative width is written as 0. The painter draws no stroke for either value.
        if (st.strokeWidth) attr(u"stroke-width", std::max(0.0, *st.strokeWidth));
        if (st.lineCap) attr(u"stroke-linecap", capName(*st.lineCap));
        if (st.lineJoin) attr(u"stroke-linejoin", joinName(*st.lineJoin));
        if (st.dashArray) {
            if (validDashes(*st.dashArray)) {
                QStringList values;
                for (double v : *st.dashArray)
                    values << num(v);
                attr(u"stroke-dasharray", values.join(u','));
            } else {
                // An invalid array is written as "none", which draws solid just as an empty
                // qtDashPattern does. It also overrides any inherited dashes.
                attr(u"stroke-dasharray", u"none");
            }
        }
    }

    /// Group opacity is folded into each leaf, as the painter applies it, so that every renderer agrees.
    void leafOpacities(const Node& n, const ResolvedStyle& s)
    {
        // Lines are never filled, so they get no fill-opacity. Example: an inherited fill
        // "#ff000080" (alpha about 0.502) under group opacity 0.5 gives about 0.251.
        if (n.kind != NodeKind::Line && scene_detail::paints(s.fill)) {
            const double a = svgColor(*s.fill).alpha * s.opacity;
            if (a < 1) attr(u"fill-opacity", opacityNumber(a));
        }
        if (scene_detail::paints(s.stroke)) {
            const double a = svgColor(*s.stroke).alpha * s.opacity;
            if (a < 1) attr(u"stroke-opacity", opacityNumber(a));
        }
    }
};

} // namespace

QString toSvg(const Scene& scene, std::optional<QSizeF> pixelSize)
{
    // Without a pixel size, one scene unit maps to one pixel.
    const QSizeF size = pixelSize.value_or(QSizeF(scene.width, scene.height));
    bool hasText = false;
    // The whole tree is scanned first, so the font-family attribute is written only when some text
    // will use it.
    scene.forEachNode([&](const Node& n) { hasText = hasText || n.kind == NodeKind::Text; });

    QString out;
    out.reserve(64 * 1024);
    out += u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out +=
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" height=\"%2\" "
                       "viewBox=\"0 0 %3 %4\"")
            .arg(num(size.width()), num(size.height()), num(scene.width), num(scene.height));
    if (hasText) {
        out += u" font-family=\"";
        appendEscaped(out, cssFontFamilies(scene.fontFamilies), true);
        out += u'"';
    }
    out += u">\n";
    SvgWriter{out}.writeRoot(scene.root);
    out += u"</svg>\n";
    return out;
}

} // namespace hl
