#pragma once

#include "scene/scene.h"

#include <QTransform>

#include <functional>
#include <vector>

namespace hl::test {

/// A node found in a scene, with what it inherits: the innermost tag over it and its accumulated transform.
struct Found {
    const Node* node = nullptr;
    int tag = -1;
    QTransform toScene;

    /// The node's anchor point (x, y) in scene coordinates.
    QPointF anchor() const { return toScene.map(QPointF(node->x, node->y)); }
};

inline QTransform nodeTransform(const Transform& t)
{
    QTransform q;
    q.translate(t.tx, t.ty);
    q.translate(t.cx, t.cy);
    q.rotate(t.angle);
    q.translate(-t.cx, -t.cy);
    q.scale(t.scale, t.scale);
    return q;
}

inline void collectInto(const Node& n, int pick, const QTransform& parent,
                        const std::function<bool(const Node&)>& want, std::vector<Found>& out)
{
    const QTransform here = nodeTransform(n.transform) * parent;
    const int p = n.tag >= 0 ? n.tag : pick;
    if (want(n)) out.push_back({&n, p, here});
    for (const Node& c : n.children)
        collectInto(c, p, here, want, out);
}

/// Every node of `scene` for which `want` holds, in drawing order.
inline std::vector<Found> collect(const Scene& scene, const std::function<bool(const Node&)>& want)
{
    std::vector<Found> out;
    collectInto(scene.root, -1, QTransform(), want, out);
    return out;
}

/// Every node that plays `role` (a builder's role enum).
template <typename Role> std::vector<Found> withRole(const Scene& scene, Role role)
{
    return collect(scene, [role](const Node& n) { return n.role == static_cast<int>(role); });
}

/// Every text node whose content is `text`.
inline std::vector<Found> texts(const Scene& scene, const QString& text)
{
    return collect(scene, [&](const Node& n) { return n.kind == NodeKind::Text && n.text == text; });
}

} // namespace hl::test
