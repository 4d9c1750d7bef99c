#pragma once

#include "platform/file_replace.h"
#include "ui/file_notice.h"
#include "ui/modal_overlay.h"
#include "ui/screen_services.h"

#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;

namespace hl {

class Button;
class ConfirmDialog;
class SettingsRow;
class TextBlock;
class ToggleSwitch;

/// Where a calendar file goes on the desktop.
struct CalendarExportDestinations {
    /// The folder the save dialog starts in.
    std::function<QString()> documentsFolder;
    /// Asks the user where to write, starting at `suggestedPath`; an empty answer cancels.
    std::function<QString(QWidget* parent, const QString& suggestedPath)> askSavePath;
};

/// The user's Documents folder (the home folder where there is none), and the save dialog, its caption and
/// file type in the language of `language` when it opens.
CalendarExportDestinations desktopCalendarDestinations(const LanguageContext& language);

/// The dialog behind "Export to calendar": what the file holds (the feasts of this year and the next four),
/// a switch "Include reminders", then "Save" and "Close", on a sheet at most 440 px wide.
///
/// "Save" asks for a place with the save dialog, proposing `fileName` in the Documents folder (cancelling
/// ends the press quietly), and writes the feasts of the tradition in force, from the clock's year for
/// `kYears` years, in the interface language, with the reminders when the switch is on. Then it closes and a
/// notice names the file and offers to open its folder; or, when the write failed, the dialog stays and the
/// notice says why, as far as that is known. The notice belongs to the dialog's owner.
class CalendarExportDialog final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarExportDialog)

public:
    CalendarExportDialog(const ScreenServices& services, QWidget* owner);

    void setDestinations(CalendarExportDestinations destinations);

    ToggleSwitch* remindersSwitch() const { return m_reminders; }
    QAbstractButton* saveButton() const;
    QAbstractButton* closeAction() const;
    /// The notice of the last export, while it is open; null otherwise.
    ConfirmDialog* notice() const;

    /// The proposed file name for the years `firstYear` to `firstYear + kYears - 1`:
    /// "horalume_2026-2030.ics".
    static QString fileName(int firstYear);

    static constexpr int kYears = 5;
    static constexpr int kMaxWidth = 440;

public slots:
    /// What a press on "Save" does.
    void save();

signals:
    /// An export has ended: `path` is the file written, or empty when it failed or was cancelled.
    void exportFinished(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retext();
    void showSaved(const QString& path);
    void showFailed(WriteFailure failure);

    ScreenServices m_services;
    CalendarExportDestinations m_destinations;
    TextBlock* m_title = nullptr;
    TextBlock* m_tip = nullptr;
    SettingsRow* m_remindersRow = nullptr;
    ToggleSwitch* m_reminders = nullptr;
    Button* m_save = nullptr;
    Button* m_closeAction = nullptr;
    FileNotice m_notice;
};

} // namespace hl
