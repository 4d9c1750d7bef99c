#pragma once

#include "ui/gesture.h"

#include <QString>

#include <string>
#include <vector>

namespace hl::test {

/// Every callback a gesture gets, in order, as "name.callback" lines; updates carry their figures.
struct GestureLog {
    std::vector<std::string> lines;

    static std::string number(double v) { return QString::number(v, 'g', 6).toStdString(); }

    /// `spec` with every callback writing into this log under `name`.
    GestureSpec named(GestureSpec spec, const std::string& name, bool enabled = true)
    {
        return std::move(spec)
            .enabled(enabled)
            .onBegin([this, name] { lines.push_back(name + ".begin"); })
            .onStart([this, name] { lines.push_back(name + ".start"); })
            .onUpdate([this, name](const GestureEvent& e) {
                if (name == "pan")
                    lines.push_back("pan.update " + number(e.translationX) + "," + number(e.translationY));
                else
                    lines.push_back(name + ".update " + number(e.scale) + " @" + number(e.focalPoint.x()) +
                                    "," + number(e.focalPoint.y()));
            })
            .onEnd([this, name] { lines.push_back(name + ".end"); })
            .onFinalize([this, name] { lines.push_back(name + ".finalize"); });
    }
};

} // namespace hl::test
