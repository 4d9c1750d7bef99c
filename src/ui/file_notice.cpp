/*
 * Builds one ConfirmDialog under the owner widget on first use and reuses it for every export
 * result. showSaved fills it with the saved file's name and folder and wires its confirm button to
 * open that folder, replacing any earlier wiring; showFailed reuses the same dialog with no
 * confirm button. Because the owner keeps the dialog, the destructor cuts that wiring so the
 * button stops opening folders once this object is gone.
 */
#include "ui/file_notice.h"

#include "i18n/language_context.h"
#include "platform/url_opener.h"
#include "ui/confirm_dialog.h"

#include <QDir>
#include <QFileInfo>

namespace hl {

FileNotice::FileNotice(QWidget* owner, const LanguageContext& language, UrlOpener& opener, QString objectName)
    : m_owner(owner)
    , m_language(language)
    , m_opener(opener)
    , m_objectName(std::move(objectName))
{
}

FileNotice::~FileNotice()
{
    // The notice may outlive its export dialog: its button then must not reach back into it.
    QObject::disconnect(m_openFolder);
}

ConfirmDialog* FileNotice::dialog()
{
    // If the owner has been destroyed, no dialog is made and both show methods return without
    // showing anything.
    if (!m_dialog && m_owner) {
        m_dialog = new ConfirmDialog(m_owner, m_language);
        m_dialog->setObjectName(m_objectName);
    }
    return m_dialog;
}

ConfirmDialog* FileNotice::openNotice() const
{
    // m_dialog is a QPointer, so a dialog deleted along with its owner reads as null here rather
    // than dangling.
    return m_dialog && m_dialog->isOpen() ? m_dialog.data() : nullptr;
}

void FileNotice::showSaved(const QString& title, const QString& path)
{
    ConfirmDialog* notice = dialog();
    if (!notice) return;
    const QString folder = QFileInfo(path).absolutePath();
    // Only one confirmed handler may exist at a time; without this, confirming after a second save
    // would open the earlier folder too.
    QObject::disconnect(m_openFolder);
    // The opener outlives every screen; the folder travels with the connection, not with this object.
    m_openFolder =
        QObject::connect(notice, &ConfirmDialog::confirmed, notice, [opener = &m_opener, folder, notice] {
            opener->openFolder(folder);
            notice->close();
        });
    notice->setTitle(title);
    notice->setMessage(
        m_language.t(u"export.savedBody", {{QStringLiteral("file"), QFileInfo(path).fileName()},
                                           {QStringLiteral("folder"), QDir::toNativeSeparators(folder)}}));
    notice->setConfirmable(true);
    notice->setCancelText(m_language.t(u"common.ok"));
    notice->setConfirmText(m_language.t(u"export.openFolder"));
    notice->open();
}

void FileNotice::showFailed(const QString& title, const QString& reason)
{
    ConfirmDialog* notice = dialog();
    if (!notice) return;
    notice->setTitle(title);
    notice->setMessage(reason);
    notice->setConfirmable(false);
    notice->setCancelText(QString());
    notice->setConfirmText(QString());
    notice->open();
}

} // namespace hl
