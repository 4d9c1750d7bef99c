#pragma once

#include "dial/unit_space.h"
#include "scene/scene.h"
#include "theme/themes.h"

#include <QString>

#include <span>

namespace hl::art {

/// Everything a drawing needs: the group it adds to, its unit space (the unit `s` is the illustration's
/// size), the base stroke and the palette. A drawing reads like its design sheet.
struct Canvas : UnitSpace {
    Node& g;
    double o; ///< the base stroke width, 0.05 s
    const ThemePalette& tc;

    Canvas(Node& group, double size, double baseStroke, const ThemePalette& palette)
        : UnitSpace{size}
        , g(group)
        , o(baseStroke)
        , tc(palette)
    {
    }

    /// A stroke width as a multiple of the base stroke.
    double w(double multipleOfO) const { return multipleOfO * o; }

    /// Adds `n` to the drawing and returns where it now lives.
    Node& add(Node n) const { return g.add(std::move(n)); }
    Node path(const PathData& d) const { return Node::path(d.str()); }

    /// The leaf of the vine and the lily: base (bx, by), length 1.5 v, pointing up before turning by `angle`
    /// about its base; `green`, outlined in `ink` at 0.5 o with round joins.
    Node leaf(double bx, double by, double angle, double v = 0.22) const;
    /// A five-pointed star, one point up, with outer radius `r` and inner radius `inner` x r.
    Node star5(double cx, double cy, double r, double inner = 0.4) const;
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
