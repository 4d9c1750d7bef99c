#pragma once

#include "dial/wallpaper.h"
#include "ui/file_notice.h"
#include "ui/modal_overlay.h"
#include "ui/screen_services.h"

#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QThread;

namespace hl {

class Button;
class ConfirmDialog;
class TextBlock;

/// Where exports go on the desktop.
struct ExportDestinations {
    /// The folder "Save to Pictures" writes into; it need not exist yet.
    std::function<QString()> picturesFolder;
    /// Asks the user where "Save As…" should write, starting at `suggestedPath`; an empty answer cancels.
    std::function<QString(QWidget* parent, const QString& suggestedPath)> askSavePath;
};

/// The user's Pictures folder (the home folder on a system without one), and the platform's own save
/// dialog, opened in that folder on the export's file name, its caption and file type in the language of
/// `language` when it opens.
ExportDestinations desktopExportDestinations(const LanguageContext& language);

/// Why an export could not be written, in the current language of `language`: a full disk, a folder that
/// may not be written or that is missing. Empty for None and Other, where there is no more to say than that
/// it failed.
QString exportFailureReason(WriteFailure failure, const LanguageContext& language);

/// The wallpaper export dialog: title, tip, a preview of the picture (210 px, less when the window is too
/// short for it), "Save to Pictures", "Save As…" and "Close", on a sheet at most 440 px wide over a backdrop
/// of black at 55 %.
///
/// Both exports render the 1000 × 1000 picture at the moment of the press, then write it on a worker thread
/// while the dialog shows it is busy: the save button turns into a spinner and both export buttons are
/// disabled, so a second press starts nothing. "Save to Pictures" writes `wallpaperFileName(now)` into the
/// Pictures folder, then says so by name and offers to open the folder; "Save As…" asks for a place with the
/// save dialog (cancelling ends the press quietly) and writes there. A failure says why when it is known
/// (`exportFailureReason`), else `export.failed`. The
/// messages are small dialogs owned by the dialog's owner, so one can still appear after the dialog was
/// closed. Closing never cancels a write.
class ExportDialog final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportDialog)

public:
    ExportDialog(const ScreenServices& services, QWidget* owner);
    /// Waits for a write still running, so the file is complete or absent.
    ~ExportDialog() override;

    /// What the preview and the picture show.
    void setDial(const Wallpaper& dial);
    const Wallpaper& dial() const { return m_dial; }
    void setDestinations(ExportDestinations destinations);

    bool isBusy() const { return m_busy; }
    QAbstractButton* saveButton() const;
    QAbstractButton* shareButton() const;
    QAbstractButton* closeAction() const;
    QWidget* preview() const { return m_preview; }
    /// The message of the last export that had one, while it is open; null otherwise.
    ConfirmDialog* notice() const;

    static constexpr int kPreviewSize = 210;
    static constexpr int kMinPreviewSize = 120;
    static constexpr int kMaxWidth = 440;

public slots:
    /// What a press on "Save to Pictures" does; nothing while busy.
    void saveToPictures();
    /// What a press on "Save As…" does; nothing while busy.
    void share();

signals:
    /// An export has ended: `path` is the file written, or empty when it failed or was cancelled.
    void exportFinished(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retext();
    void setBusy(bool busy);
    /// Renders the picture now and writes it to `path` on the worker; `announce` says whether success shows
    /// the "Saved" message.
    void startWrite(const QString& path, bool announce);
    void finishWrite(const QString& path, WriteFailure failure, bool announce);
    void showSaved(const QString& path);
    void showFailed(WriteFailure failure);
    void fitPreview();

    ScreenServices m_services;
    Wallpaper m_dial;
    ExportDestinations m_destinations;
    bool m_busy = false;
    TextBlock* m_title = nullptr;
    TextBlock* m_tip = nullptr;
    QWidget* m_preview = nullptr;
    Button* m_save = nullptr;
    Button* m_share = nullptr;
    Button* m_closeAction = nullptr;
    FileNotice m_notice;
    QPointer<QThread> m_worker;
};

} // namespace hl
