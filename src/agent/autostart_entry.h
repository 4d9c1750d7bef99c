#pragma once

#include <QString>

namespace hl {

/// The XDG autostart entry that starts the reminder agent when the user logs in, hidden from menus, named
/// in all nine languages.
class AutostartEntry {
public:
    /// `$XDG_CONFIG_HOME/autostart/horalume-reminders.desktop` (`~/.config/...` when unset).
    static QString defaultPath();

    /// The entry's text for starting `program` (an absolute path).
    static QString text(const QString& program);

    /// Writes the entry at `path` unless one there starts `program` already: the session's settings switch
    /// an entry off by editing it in place, and that choice stays. Written through a temporary file renamed
    /// over it. False when it could not be written.
    static bool ensure(const QString& path, const QString& program);
    /// Removes the entry; true when none is left.
    static bool remove(const QString& path);
};

} // namespace hl
