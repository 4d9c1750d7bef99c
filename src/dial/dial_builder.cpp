/*
 * Builds the dial's scene in the 1000-unit space and keeps the table of pick records that node
 * tags index. buildDial adds nodes back to front: the optional square fill, the rim, the enabled
 * rings, the pointer, the face and the prayer marks, then the hands last. It records where the
 * hands start in scene.movingFrom. moveHands erases everything from that index on and adds fresh
 * hands, so anything buildDial added after addHands would also be dropped on each tick.
 */
#include "dial/dial_builder.h"

#include "dial/dial_parts.h"
#include "scene/scene_render.h"

namespace hl {

BandLayout dialBandLayout(const Layers& layers, const FaceStyle& face)
{
    // Hidden rings lay out an empty Layers, so no ring gets a band whatever layers are on. Thin
    // rings are laid out at 0.62 of the normal scale.
    if (face.rings == Rings::Hidden) return layoutBands(Layers{}, 1);
    return layoutBands(layers, face.rings == Rings::Thin ? 0.62 : 1);
}

int DialScene::addPick(PickRecord record)
{
    picks.push_back(std::move(record));
    // A tag is the record's index, so tags run 0, 1, 2… in the order of registration. pickOf
    // rejects any tag outside that range.
    return static_cast<int>(picks.size()) - 1;
}

std::optional<PickRecord> DialScene::pickOf(std::optional<int> tag) const
{
    if (!tag || *tag < 0 || *tag >= static_cast<int>(picks.size())) return std::nullopt;
    return picks[static_cast<size_t>(*tag)];
}

std::optional<PickRecord> DialScene::pickAt(QPointF point) const
{
    return pickOf(hl::pickAt(scene, point));
}

const QStringList& dialFontFamilies()
{
    static const QStringList kFamilies = {
        QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans CJK TC")};
    return kFamilies;
}

DialScene buildDial(const DialInputs& in, const QDateTime& now)
{
    using namespace dialparts;
    // A caller-supplied layout is used as is, even if layers or face have changed since it was
    // computed.
    const BandLayout layout = in.bands ? *in.bands : dialBandLayout(in.layers, in.face);
    DialScene dial;
    Scene& scene = dial.scene;
    scene.fontFamilies = dialFontFamilies();
    const Context c{in, now, layout, dial, in.tc};
    Node& root = scene.root;

    // Without bgFill the corners outside the disc are left unpainted.
    if (in.bgFill) root.add(Node::rect(0, 0, kDialSize, kDialSize).fill(in.tc.bg).stroke(kNoPaint));

    // The bg2 disc of radius 496 drawn over the bgEdge disc of radius 499 leaves a 3-unit rim in
    // bgEdge.
    root.add(Node::circle(kCenter, kCenter, 499).fill(in.tc.bgEdge).stroke(kNoPaint));
    root.add(Node::circle(kCenter, kCenter, 496).fill(in.tc.bg2).stroke(kNoPaint));
    // The sketch style replaces the two outline circles with a single wobbly path.
    if (in.face.sketch) {
        root.add(
            Node::path(wobblyCirclePath(497, 3, 6)).noFill().stroke(in.tc.line, 3).joins(LineJoin::Round));
    } else {
        root.add(Node::circle(kCenter, kCenter, 499).noFill().stroke(in.tc.line, 2.5));
        root.add(Node::circle(kCenter, kCenter, 496).noFill().stroke(in.tc.hair, 1));
    }

    using RingStep = void (*)(const Context&, Node&, const Band&);
    const std::pair<Ring, RingStep> rings[] = {{Ring::Season, addSeasonRing},
                                               {Ring::Month, addMonthRing},
                                               {Ring::Date, addDateRing},
                                               {Ring::Week, addWeekRing}};
    for (const auto& [ring, step] : rings) {
        const std::optional<Band>& band = layout.band(ring);
        // A ring is drawn only when the layout gives it a band and its layer is on, in the fixed
        // order season, month, date, week.
        if (band && in.layers.isOn(ringLayer(ring))) step(c, root, *band);
    }
    addProgressPointer(c, root);
    addFace(c, root);
    if (in.layers.isOn(LayerKey::Prayer)) addPrayerMarks(c, root);
    // Everything above changes at most once a minute; the hands move every second.
    scene.movingFrom = root.children.size();
    addHands(c, root);
    return dial;
}

void moveHands(DialScene& dial, const DialInputs& in, const QDateTime& now)
{
    Node& root = dial.scene.root;
    // If movingFrom points past the root's children, the dial is left untouched rather than erased
    // out of range.
    if (dial.scene.movingFrom > root.children.size()) return;
    root.children.erase(root.children.begin() + static_cast<std::ptrdiff_t>(dial.scene.movingFrom),
                        root.children.end());
    // The layout is chosen exactly as buildDial chooses it, so the new hands match the kept rest
    // of the dial.
    const BandLayout layout = in.bands ? *in.bands : dialBandLayout(in.layers, in.face);
    dialparts::addHands({in, now, layout, dial, in.tc}, root);
}

} // namespace hl
