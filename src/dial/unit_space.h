#pragma once

#include "scene/scene.h"

#include <QString>

#include <initializer_list>

namespace hl {

/// Drawing in unit coordinates: the glyphs and illustrations are designed on a sheet where 1 is their size,
/// and these helpers write scene values `s` times larger. Numbers that end up as text are rounded to a
/// thousandth of a scene unit: finer than any screen, and free of float noise such as 0.30000000000000004.
struct UnitSpace {
    double s; ///< scene units per design unit

    /// A design length in scene units.
    double u(double v) const { return v * s; }
    /// A design value as it is written into path data.
    QString n(double v) const;
    /// "x y" of a design point, as path data writes it.
    QString pt(double x, double y) const { return n(x) + QLatin1Char(' ') + n(y); }

    // Shapes in design coordinates. They carry no paint of their own: chain .fill(...) / .stroke(...).
    Node circle(double cx, double cy, double r) const;
    Node ellipse(double cx, double cy, double rx, double ry,
                 double angle = 0) const; ///< turned about its centre
    Node line(double x1, double y1, double x2, double y2) const;
    Node rect(double x, double y, double width, double height, double radius = 0) const;
    Node polygon(std::initializer_list<QPointF> points) const;
    Node polyline(std::initializer_list<QPointF> points) const;
};

/// Path data built in design coordinates and written at a unit space's scale.
class PathData {
public:
    explicit PathData(double scale)
        : m_space{scale}
    {
    }

    PathData& M(double x, double y);
    PathData& L(double x, double y);
    PathData& H(double x);
    PathData& V(double y);
    PathData& Q(double cx, double cy, double x, double y);
    PathData& C(double c1x, double c1y, double c2x, double c2y, double x, double y);
    /// An elliptical arc with radii in design units, SVG flags as they are.
    PathData& A(double rx, double ry, double rotation, bool largeArc, bool sweep, double x, double y);
    PathData& Z();

    const QString& str() const { return m_d; }

private:
    void cmd(char c);
    void num(double designValue);

    UnitSpace m_space;
    QString m_d;
};

} // namespace hl
