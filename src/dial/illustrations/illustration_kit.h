#pragma once

#include "scene/scene.h"
#include "theme/themes.h"

#include <QString>

#include <span>

namespace hl::art {

/// Everything a drawing needs: the group it adds to, its unit, the base stroke and the palette.
///
/// Coordinates and lengths in the drawings are in units of `s` (the illustration's size); the helpers below
/// take unit values and write scene values, so a drawing reads like its design sheet.
struct Canvas {
    Node& g;
    double s; ///< the unit: the illustration's size
    double o; ///< the base stroke width, 0.05 s
    const ThemePalette& tc;

    /// A unit length in scene units.
    double u(double v) const { return v * s; }
    /// A stroke width as a multiple of the base stroke.
    double w(double multipleOfO) const { return multipleOfO * o; }

    /// Adds `n` to the drawing and returns where it now lives.
    Node& add(Node n) const { return g.add(std::move(n)); }

    // Shapes in unit coordinates. They carry no paint of their own: chain .fill(...) / .stroke(...) /
    // .noFill().
    Node circle(double cx, double cy, double r) const;
    Node ellipse(double cx, double cy, double rx, double ry,
                 double angle = 0) const; ///< turned about its centre
    Node line(double x1, double y1, double x2, double y2) const;
    Node rect(double x, double y, double width, double height, double radius = 0) const;
    Node polygon(std::initializer_list<QPointF> unitPoints) const;
    Node polyline(std::initializer_list<QPointF> unitPoints) const;
    Node path(const class PathData& d) const;

    /// The leaf of the vine and the lily: base (bx, by), length 1.5 v, pointing up before turning by `angle`
    /// about its base; `green`, outlined in `ink` at 0.5 o with round joins.
    Node leaf(double bx, double by, double angle, double v = 0.22) const;
    /// A five-pointed star, one point up, with outer radius `r` and inner radius `inner` x r.
    Node star5(double cx, double cy, double r, double inner = 0.4) const;
};

/// Path data built in unit coordinates and written at the canvas scale (numbers to 1/1000 of a scene unit).
class PathData {
public:
    explicit PathData(double scale)
        : m_scale(scale)
    {
    }

    PathData& M(double x, double y);
    PathData& L(double x, double y);
    PathData& H(double x);
    PathData& V(double y);
    PathData& Q(double cx, double cy, double x, double y);
    PathData& C(double c1x, double c1y, double c2x, double c2y, double x, double y);
    /// An elliptical arc with radii in units, SVG flags as they are.
    PathData& A(double rx, double ry, double rotation, bool largeArc, bool sweep, double x, double y);
    PathData& Z();

    const QString& str() const { return m_d; }

private:
    void cmd(char c);
    void num(double unitValue);

    double m_scale;
    QString m_d;
};

/// One drawing of a pack.
struct IllustrationKind {
    const char* kind;
    void (*draw)(const Canvas& c);
};

std::span<const IllustrationKind> animalIllustrations();
std::span<const IllustrationKind> plantIllustrations();
std::span<const IllustrationKind> tabernacleIllustrations();
std::span<const IllustrationKind> symbolIllustrations();
std::span<const IllustrationKind> creationIllustrations();

} // namespace hl::art
