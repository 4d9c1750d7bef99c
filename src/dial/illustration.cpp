#include "dial/illustration.h"

#include "dial/illustrations/illustration_kit.h"

#include <array>

namespace hl {

namespace {

std::array<std::span<const art::IllustrationKind>, 5> packs()
{
    return {art::animalIllustrations(), art::plantIllustrations(), art::tabernacleIllustrations(),
            art::symbolIllustrations(), art::creationIllustrations()};
}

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

QStringList illustrationKinds()
{
    QStringList out;
    for (auto pack : packs())
        for (const art::IllustrationKind& k : pack)
            out << QString::fromLatin1(k.kind);
    return out;
}

Node* addIllustration(Node& parent, QStringView kind, double cx, double cy, double size,
                      const ThemePalette& tc)
{
    const art::IllustrationKind* k = findKind(kind);
    if (!k) return nullptr;
    Node g = Node::group().translated(cx, cy);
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
