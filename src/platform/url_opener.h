#pragma once

#include <QUrl>

#include <functional>

namespace hl {

/// Hands outside addresses to the system's handler (default browser, mail program, dialler).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Opens `url` when its scheme is http, https, mailto or tel; anything else is refused quietly.
    /// Returns whether the address was handed on.
    bool open(const QUrl& url);

    /// Shows the folder at `path` in the system's file manager, as after a file was saved there; anything
    /// that is not an existing folder is refused quietly. Returns whether it was handed on.
    bool openFolder(const QString& path);
    /// Whether `url` may leave the application: an allowed scheme and a well-formed address.
    static bool isAllowed(const QUrl& url);

protected:
    /// The platform hand-off; only reached for allowed addresses.
    virtual bool openWithSystem(const QUrl& url);
};

} // namespace hl
