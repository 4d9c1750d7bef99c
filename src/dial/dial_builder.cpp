#include "dial/dial_builder.h"

#include "dial/dial_parts.h"

namespace hl {

BandLayout dialBandLayout(const Layers& layers, const FaceStyle& face)
{
    if (face.rings == u"hidden") return layoutBands(Layers{}, 1);
    return layoutBands(layers, face.rings == u"thin" ? 0.62 : 1);
}

Scene buildDial(const DialInputs& in, const QDateTime& now)
{
    using namespace dialparts;
    const BandLayout layout = in.bands ? *in.bands : dialBandLayout(in.layers, in.face);
    Scene scene;
    const Context c{in, now, layout, scene, in.tc};
    Node& root = scene.root;
    const QString none = QStringLiteral("none");

    if (in.bgFill) root.add(Node::rect(0, 0, kDialSize, kDialSize).fill(in.tc.bg).stroke(none));

    root.add(Node::circle(kCenter, kCenter, 499).fill(in.tc.bgEdge).stroke(none));
    root.add(Node::circle(kCenter, kCenter, 496).fill(in.tc.bg2).stroke(none));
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
        if (band && in.layers.isOn(ringKey(ring))) step(c, root, *band);
    }
    addProgressPointer(c, root);
    addFace(c, root);
    if (in.layers.isOn(u"prayer")) addPrayerMarks(c, root);
    // Everything above changes at most once a minute; the hands move every second.
    scene.movingFrom = root.children.size();
    addHands(c, root);
    return scene;
}

} // namespace hl
