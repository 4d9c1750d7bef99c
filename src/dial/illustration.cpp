/*
 * Looks up named pictures across five packs of draw functions and places them. addIllustration
 * wraps one picture in a group translated to its centre, with the default ink outline.
 * illustrationPicture draws one picture alone on a face-coloured square sized to fit it. Each
 * lookup is a linear scan of the packs in a fixed order.
 */
#include "dial/illustration.h"

#include "dial/illustrations/illustration_kit.h"
#include "scene/scene_render.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hl {

namespace {

std::array<std::span<const art::IllustrationKind>, 5> packs()
{
    return {art::animalIllustrations(), art::plantIllustrations(), art::tabernacleIllustrations(),
            art::symbolIllustrations(), art::creationIllustrations()};
}

// The first match in pack order wins, so a name present in two packs resolves to the earlier pack.
const art::IllustrationKind* findKind(QStringView kind)
{
    for (auto pack : packs())
        for (const art::IllustrationKind& k : pack)
            if (kind == QLatin1String(k.kind)) return &k;
    return nullptr;
}

} // namespace

bool isIllustrationKind(QStringView kind)
{
    return findKind(kind) != nullptr;
}

// Names are appended pack by pack with no removal of duplicates.
QStringList illustrationKinds()
{
    QStringList out;
    for (auto pack : packs())
        for (const art::IllustrationKind& k : pack)
            out << QString::fromLatin1(k.kind);
    return out;
}

Scene illustrationPicture(QStringView kind, const ThemePalette& tc)
{
    // 196 units, which is 0.4 of the face radius 490.
    constexpr double kSize = 0.4 * 490;
    constexpr double kHalf = 250;
    constexpr double kMargin = 10;
    Scene scene;
    if (!isIllustrationKind(kind)) return scene;
    // Drawn about the origin first, to see how far it reaches; a few pictures (the dove's olive sprig) reach
    // beyond the 500-unit box the others fit in.
    Scene probe;
    addIllustration(probe.root, kind, 0, 0, kSize, tc);
    double reach = 0;
    for (const QRectF& b : paintedBounds(probe, 0, probe.root.children.size()))
        reach = std::max({reach, -b.left(), b.right(), -b.top(), b.bottom()});
    // A picture reaching 270.4 units gives ceil(280.4) = 281, so a 562-unit square. Any reach up
    // to 240 keeps the 500-unit default.
    const double half = std::max(kHalf, std::ceil(reach + kMargin));
    scene.width = scene.height = 2 * half;
    // The background goes in first so the picture, added after it, paints over it.
    scene.root.add(Node::rect(0, 0, 2 * half, 2 * half).fill(tc.face).stroke(kNoPaint));
    addIllustration(scene.root, kind, half, half, kSize, tc);
    return scene;
}

Node* addIllustration(Node& parent, QStringView kind, double cx, double cy, double size,
                      const ThemePalette& tc)
{
    const art::IllustrationKind* k = findKind(kind);
    if (!k) return nullptr;
    Node g = Node::group().translated(cx, cy);
    // The default outline width is 5% of the unit, 9.8 at the 196 used by illustrationPicture;
    // Canvas carries it into the draw function.
    const double o = 0.05 * size;
    g.style.stroke = tc.ink;
    g.style.strokeWidth = o;
    g.style.fill = kNoPaint;
    g.style.lineCap = LineCap::Round;
    g.style.lineJoin = LineJoin::Round;
    k->draw(art::Canvas{g, size, o, tc});
    return &parent.add(std::move(g));
}

} // namespace hl
