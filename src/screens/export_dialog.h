#pragma once

#include "dial/dial_builder.h"
#include "screens/screen_services.h"
#include "ui/modal_overlay.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QThread;

namespace hl {

/// What a wallpaper shows: the dial as the user set it up. The opener passes the verse offset (the settings
/// screen passes 0, the verse of the day); the illustration of an illustrated dial always stands at its
/// designed place and size, whatever placement the main screen uses.
struct WallpaperDial {
    ThemePalette tc = getThemePalette(kDefaultThemeKey);
    Layers layers = Layers::defaults();
    QDateTime viewDate; ///< the date shown; invalid shows today
    FaceStyle face = faceStyleOf(kDefaultFaceKey);
    int verseOffset = 0;
    CalendarChoices calendar = {};
};

/// The side of the exported picture in pixels: one pixel per unit of the dial's drawing.
inline constexpr int kWallpaperSize = 1000;

/// The dial inputs of a wallpaper at `now`: the whole square painted in `bg` first (so the corners outside
/// the disc are `bg`, never transparent), the designed illustration placement, the texts of `translator`.
DialInputs wallpaperInputs(const WallpaperDial& dial, const Translator& translator, const QDateTime& now);

/// The wallpaper as it looks at `now`, `size` × `size` pixels.
QImage renderWallpaper(const WallpaperDial& dial, const Translator& translator, const QDateTime& now,
                       int size = kWallpaperSize);

/// The file name of an export made at `epochMs` (milliseconds since the Unix epoch): the product's id, "_",
/// the number in plain decimal digits, ".png" ("horalume_1745150400000.png").
QString wallpaperFileName(qint64 epochMs);

/// Writes `image` as a PNG file at `path` through a temporary file that replaces `path` only once complete,
/// creating the folder when missing. False when anything fails; then nothing is left at `path` or beside it.
/// Safe to call from any thread; keeps none of the bytes.
bool writeWallpaperPng(const QImage& image, const QString& path);

/// Where exports go on the desktop.
struct ExportDestinations {
    /// The folder "Save to Photos" writes into; it need not exist yet.
    std::function<QString()> picturesFolder;
    /// Asks the user where "Share" should write, starting at `suggestedPath`; an empty answer cancels.
    std::function<QString(QWidget* parent, const QString& suggestedPath)> askSavePath;
};

/// The user's Pictures folder, and the system's save dialog with its caption and file type in the current
/// language of `language` (read when it opens).
ExportDestinations desktopExportDestinations(const LanguageContext& language);

/// The wallpaper export dialog: title, tip, a 210 px preview of the picture, "Save to Photos", "Share" and
/// "Close", on a sheet at most 440 px wide over a backdrop of black at 55 %.
///
/// Both exports render the 1000 × 1000 picture at the moment of the press, then write it on a worker thread
/// while the dialog shows it is busy: the save button turns into a spinner and both export buttons are
/// disabled, so a second press starts nothing. "Save to Photos" writes `wallpaperFileName(now)` into the
/// Pictures folder and tells where; "Share" asks for a place with the save dialog (cancelling ends the press
/// quietly) and writes there. A failure says `export.failed`. The messages are small overlays owned by the
/// dialog's owner, so one can still appear after the dialog was closed. Closing never cancels a write.
class ExportDialog final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportDialog)

public:
    ExportDialog(const ScreenServices& services, QWidget* owner);
    /// Waits for a write still running, so the file is complete or absent.
    ~ExportDialog() override;

    /// What the preview and the picture show; the sheet takes its colours from `dial.tc`.
    void setDial(const WallpaperDial& dial);
    const WallpaperDial& dial() const { return m_dial; }
    void setDestinations(ExportDestinations destinations);

    bool isBusy() const { return m_busy; }
    QAbstractButton* saveButton() const { return m_save; }
    QAbstractButton* shareButton() const { return m_share; }
    QAbstractButton* closeAction() const { return m_closeAction; }
    QWidget* preview() const { return m_preview; }
    /// The message of the last export that had one, while it is open; null otherwise.
    ModalOverlay* notice() const;

    static constexpr int kPreviewSize = 210;
    static constexpr int kMaxWidth = 440;

public slots:
    /// What a press on "Save to Photos" does; nothing while busy.
    void saveToPictures();
    /// What a press on "Share" does; nothing while busy.
    void share();

signals:
    /// An export has ended: `path` is the file written, or empty when it failed or was cancelled.
    void exportFinished(const QString& path);

private:
    void retext();
    void restyle();
    void setBusy(bool busy);
    /// Renders the picture now and writes it to `path` on the worker; `announce` says whether success shows
    /// the "Saved" message.
    void startWrite(const QString& path, bool announce);
    void finishWrite(const QString& path, bool ok, bool announce);
    void showNotice(const QString& title, const QString& body);

    ScreenServices m_services;
    WallpaperDial m_dial;
    ExportDestinations m_destinations;
    QPointer<QWidget> m_owner;
    bool m_busy = false;
    QLabel* m_title = nullptr;
    QLabel* m_tip = nullptr;
    QWidget* m_preview = nullptr;
    QAbstractButton* m_save = nullptr;
    QAbstractButton* m_share = nullptr;
    QAbstractButton* m_closeAction = nullptr;
    QPointer<ModalOverlay> m_notice;
    QPointer<QThread> m_worker;
};

} // namespace hl
