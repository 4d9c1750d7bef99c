#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace hl {

/// The paint that paints nothing, for a fill or stroke.
inline const QString kNoPaint = QStringLiteral("none");

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class FillRule { NonZero, EvenOdd };

/// Presentation attributes as SVG has them. An unset field inherits from the enclosing group; at the root the
/// SVG initial values apply (fill black, no stroke, width 1, butt caps, miter joins, no dashes).
struct Style {
    std::optional<QString> fill;   ///< a palette colour string, or kNoPaint
    std::optional<QString> stroke; ///< a palette colour string, or kNoPaint
    std::optional<double> strokeWidth;
    std::optional<LineCap> lineCap;
    std::optional<LineJoin> lineJoin;
    std::optional<std::vector<double>> dashArray; ///< an empty list means solid
    std::optional<FillRule> fillRule;             ///< SVG's fill-rule; nonzero at the root
};

/// SVG's `translate(tx ty) rotate(angle cx cy) scale(s)`, applied in that order to the node's own coordinates
/// (so scale first, then the rotation about (cx, cy), then the translation). Angles in degrees, clockwise.
struct Transform {
    double tx = 0, ty = 0;
    double angle = 0, cx = 0, cy = 0;
    double scale = 1;

    bool isIdentity() const { return tx == 0 && ty == 0 && angle == 0 && scale == 1; }
};

enum class NodeKind { Group, Path, Circle, Ellipse, Line, Rect, Polygon, Polyline, Text };

/// One element of the drawing, shaped like its SVG counterpart.
///
/// Geometry fields by kind (unused ones stay zero):
///  - Path: `d` (SVG path data);
///  - Circle: (`x`, `y`) centre, `r`;
///  - Ellipse: (`x`, `y`) centre, `rx`, `ry`;
///  - Line: (`x`, `y`) to (`x2`, `y2`);
///  - Rect: (`x`, `y`) top-left, `width`, `height`, corner radii `rx`, `ry`;
///  - Polygon / Polyline: `points`;
///  - Text: (`x`, `y`) anchor point, drawn centred on it (anchor middle, baseline central), `text`,
///  `fontSize`,
///    `fontWeight` (100..900), `letterSpacing` (extra advance after each character); filled with `fill`.
///
/// `opacity` multiplies into everything the node draws; a group's opacity multiplies into each child (so
/// children of a translucent group should not overlap each other).
///
/// Two numbers belong to whoever builds the scene and change nothing in how it looks: `tag` (0 or more) is
/// what a hit on the node or any descendant without a tag of its own answers (see pickAt), and `role` (not
/// 0) says what part the node plays, so tools and tests can find it without reading its style.
struct Node {
    NodeKind kind = NodeKind::Group;
    Style style;
    Transform transform;
    double opacity = 1;
    int tag = -1;
    int role = 0;

    QString d;
    double x = 0, y = 0, x2 = 0, y2 = 0, r = 0, rx = 0, ry = 0, width = 0, height = 0;
    std::vector<QPointF> points;
    QString text;
    double fontSize = 16;
    int fontWeight = 400;
    double letterSpacing = 0;

    std::vector<Node> children;

    // Factories.
    static Node group();
    static Node path(QString d);
    static Node circle(double cx, double cy, double r);
    static Node ellipse(double cx, double cy, double rx, double ry);
    static Node line(double x1, double y1, double x2, double y2);
    static Node rect(double x, double y, double w, double h, double rx = 0, double ry = 0);
    static Node polygon(std::vector<QPointF> pts);
    static Node polyline(std::vector<QPointF> pts);
    static Node textAt(double x, double y, QString content, double size);

    /// Appends `child` and returns a reference to it where it now lives (valid until the next add here).
    Node& add(Node child);

    // Chainable setters, for `parent.add(Node::circle(0, 0, 5).fill(c).stroke(ink, 2))`. Each sets its own
    // field; translated / rotated / scaled set that part of `transform` (they do not compose with earlier
    // calls).
    Node& setFill(QString color) &;
    Node&& fill(QString color) &&;
    Node& setStroke(QString color, std::optional<double> width = std::nullopt) &;
    Node&& stroke(QString color, std::optional<double> width = std::nullopt) &&;
    Node&& noFill() &&;
    Node&& strokeWidth(double w) &&;
    Node&& caps(LineCap cap) &&;
    Node&& joins(LineJoin join) &&;
    Node&& dashes(std::vector<double> pattern) &&;
    Node&& fillRule(FillRule rule) &&;
    Node&& withOpacity(double o) &&;
    Node&& weight(int w) &&;
    Node&& spacing(double s) &&;
    Node&& translated(double dx, double dy) &&;
    Node&& rotated(double angle, double cx = 0, double cy = 0) &&;
    Node&& scaled(double s) &&;
    Node&& tagged(int tag) &&;
    template <typename Role> Node&& withRole(Role r) &&
    {
        role = static_cast<int>(r);
        return std::move(*this);
    }
};

/// A whole drawing: a root group in a viewBox of (0, 0, width, height).
struct Scene {
    double width = 1000;
    double height = 1000;
    Node root = Node::group();
    /// The font families text is drawn in, the first that has a character first; the platform's sans-serif
    /// family after them (alone when the list is empty).
    QStringList fontFamilies;
    /// The root's children from this index on change from one second to the next (a dial's hands); those
    /// before it change rarely, so a live view may keep them as a picture and repaint only the rest.
    std::size_t movingFrom = std::numeric_limits<std::size_t>::max();

    /// A hash of everything before `movingFrom`: equal hashes mean the still part looks the same.
    std::size_t stillHash() const;

    /// Every node in document order (back to front), depth first; for tests and tools.
    template <typename F> void forEachNode(F&& f) const { visit(root, f); }

private:
    template <typename F> static void visit(const Node& n, F& f)
    {
        f(n);
        for (const Node& c : n.children)
            visit(c, f);
    }
};

} // namespace hl
