/*
 * Shares text by copying it to the system clipboard and, where the platform has one, to the
 * selection as well.
 */
#include "platform/share_service.h"

#include <QClipboard>
#include <QGuiApplication>

namespace hl {

bool ClipboardShare::shareText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard the share reports that the platform did not take the text.
    if (!clipboard) return false;
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection()) clipboard->setText(text, QClipboard::Selection);
    return true;
}

} // namespace hl
