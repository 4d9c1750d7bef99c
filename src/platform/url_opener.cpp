/*
 * Checks which addresses may leave the application, then hands them to QDesktopServices; open and
 * openFolder each check first and then go through the overridable openWithSystem.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace hl {

bool UrlOpener::isAllowed(const QUrl& url)
{
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // Web addresses need a host, so "https:" alone is refused.
    if (scheme == u"http" || scheme == u"https") return !url.host().isEmpty();
    if (scheme == u"mailto" || scheme == u"tel") return !url.path().isEmpty();
    return false;
}

bool UrlOpener::open(const QUrl& url)
{
    if (!isAllowed(url)) return false;
    return openWithSystem(url);
}

bool UrlOpener::openFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isDir()) return false;
    // Made absolute first, so a relative path opens the intended folder.
    return openWithSystem(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

bool UrlOpener::openWithSystem(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace hl
