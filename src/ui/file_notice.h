#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace hl {

class ConfirmDialog;
class LanguageContext;
class UrlOpener;

/// What follows an export to a file: a notice that names the file written and offers to open its folder,
/// or says why nothing was written. The notice belongs to the export's owner, so it can still appear after
/// the export dialog has closed; the folder it opens is the one of the last file it named.
class FileNotice final {
public:
    FileNotice(QWidget* owner, const LanguageContext& language, UrlOpener& opener, QString objectName);
    ~FileNotice();
    FileNotice(const FileNotice&) = delete;
    FileNotice& operator=(const FileNotice&) = delete;

    /// `title`, then `export.savedBody` naming the file and its folder, with "OK" and "Open Folder".
    void showSaved(const QString& title, const QString& path);
    /// `title` and `reason` with "OK" alone.
    void showFailed(const QString& title, const QString& reason);

    /// The notice while it is open, else null.
    ConfirmDialog* openNotice() const;

private:
    ConfirmDialog* dialog();

    QPointer<QWidget> m_owner;
    const LanguageContext& m_language;
    UrlOpener& m_opener;
    QString m_objectName;
    QPointer<ConfirmDialog> m_dialog;
    QMetaObject::Connection m_openFolder;
};

} // namespace hl
