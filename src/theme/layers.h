#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace hl {

/// Which rings and marks the dial shows, keyed by "season", "month", "date", "week", "prayer", "verse".
///
/// Kept as an ordered list rather than six fields because stored records may carry keys a later version
/// added; those are kept, in order, after the six known ones.
struct Layers {
    std::vector<std::pair<QString, bool>> entries;

    /// The six known keys in order, with their first-start values: month, date, prayer and verse on.
    static Layers defaults();

    /// Whether `key` is on; an absent key is off.
    bool isOn(QStringView key) const;
    /// Sets `key`, appending it when absent.
    void set(QStringView key, bool on);
    /// Flips `key`; an absent key becomes on.
    void toggle(QStringView key);

    bool operator==(const Layers&) const = default;
};

} // namespace hl
