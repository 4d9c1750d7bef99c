#pragma once

#include <QString>

namespace hl {

/// Hands a text to the platform for sharing. The desktop has no share sheet, so its service puts the text on
/// the clipboard, where the user pastes it wherever they like.
class ShareService {
public:
    virtual ~ShareService() = default;
    /// Shares `text`; returns whether the platform took it.
    virtual bool shareText(const QString& text) = 0;
};

/// The desktop's share: the system clipboard (and the X11 selection where there is one).
class ClipboardShare final : public ShareService {
public:
    bool shareText(const QString& text) override;
};

} // namespace hl
