#pragma once

#include "platform/url_opener.h"

#include <QList>
#include <QUrl>

namespace hl::test {

/// Hands addresses to nobody and remembers the ones that passed the scheme check.
class RecordingUrlOpener final : public UrlOpener {
public:
    QList<QUrl> opened;

protected:
    bool openWithSystem(const QUrl& url) override
    {
        opened << url;
        return true;
    }
};

} // namespace hl::test
