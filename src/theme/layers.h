#pragma once

#include "util/enum_names.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace hl {

/// The rings and marks of the dial that the user switches on and off, in their stored and dock order.
enum class LayerKey { Season, Month, Date, Week, Prayer, Verse };
template <> struct EnumNames<LayerKey> {
    static constexpr EnumName<LayerKey> table[] = {{LayerKey::Season, "season"}, {LayerKey::Month, "month"},
                                                   {LayerKey::Date, "date"},     {LayerKey::Week, "week"},
                                                   {LayerKey::Prayer, "prayer"}, {LayerKey::Verse, "verse"}};
};
inline constexpr std::array<LayerKey, 6> kLayerKeys = {LayerKey::Season, LayerKey::Month,  LayerKey::Date,
                                                       LayerKey::Week,   LayerKey::Prayer, LayerKey::Verse};

/// Which rings and marks the dial shows. A default-constructed record has every layer off.
///
/// A stored record may hold what this version cannot read: a known key with a value that is not a boolean
/// (it counts as on when JavaScript would count it true) and keys a later version added. Both are kept with
/// their stored text, so writing the record back loses nothing; changing a layer replaces its stored text by
/// a boolean.
class Layers {
public:
    /// The first-start record: month, date, prayer and verse on; season and week off.
    static Layers defaults();

    bool isOn(LayerKey key) const { return m_slots[index(key)].on; }
    void set(LayerKey key, bool on) { m_slots[index(key)] = {on, {}}; }
    void toggle(LayerKey key) { set(key, !isOn(key)); }

    /// A known layer as a stored record had it: `on` is what its value counts as, `raw` its JSON text.
    void setStored(LayerKey key, bool on, QString raw) { m_slots[index(key)] = {on, std::move(raw)}; }
    /// The stored JSON text of `key` when it was not a plain boolean, else empty.
    const QString& storedText(LayerKey key) const { return m_slots[index(key)].raw; }

    /// Keys this version does not know, each with its stored JSON text, in the order they were stored.
    const std::vector<std::pair<QString, QString>>& extras() const { return m_extras; }
    std::vector<std::pair<QString, QString>>& extras() { return m_extras; }

    bool operator==(const Layers&) const = default;

private:
    struct Slot {
        bool on = false;
        QString raw;
        bool operator==(const Slot&) const = default;
    };
    static std::size_t index(LayerKey key) { return static_cast<std::size_t>(key); }

    std::array<Slot, 6> m_slots{};
    std::vector<std::pair<QString, QString>> m_extras;
};

} // namespace hl
