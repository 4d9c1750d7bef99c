#include "theme/layers.h"

namespace hl {

Layers Layers::defaults()
{
    return {{{QStringLiteral("season"), false},
             {QStringLiteral("month"), true},
             {QStringLiteral("date"), true},
             {QStringLiteral("week"), false},
             {QStringLiteral("prayer"), true},
             {QStringLiteral("verse"), true}}};
}

bool Layers::isOn(QStringView key) const
{
    for (const auto& [k, on] : entries)
        if (k == key) return on;
    return false;
}

void Layers::set(QStringView key, bool on)
{
    for (auto& [k, v] : entries) {
        if (k == key) {
            v = on;
            return;
        }
    }
    entries.emplace_back(key.toString(), on);
}

void Layers::toggle(QStringView key)
{
    for (auto& [k, v] : entries) {
        if (k == key) {
            v = !v;
            return;
        }
    }
    entries.emplace_back(key.toString(), true);
}

} // namespace hl
