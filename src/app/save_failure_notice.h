#pragma once

#include "platform/file_replace.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace hl {

class ConfirmDialog;
class LanguageContext;
class SettingsStore;

/// The one word the window says while the settings cannot be saved: a notice over the window, titled
/// `saving.title`, that says what failed and that the changes hold until quitting, in the current language.
///
/// It opens when saving starts failing (or already fails when the window is made) and closes by itself when
/// a write succeeds again. Many failing changes are one failing spell: dismissed, the notice stays away
/// until saving has worked once and fails anew. While it is open its text follows a new reason and a new
/// language.
class SaveFailureNotice final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveFailureNotice)

public:
    /// The notice covers `owner`'s window and goes with `owner`; the store and the language must outlive it.
    SaveFailureNotice(SettingsStore& store, const LanguageContext& language, QWidget* owner);

    /// The notice, while it is open; null otherwise. It is made when saving first fails.
    ConfirmDialog* dialog() const;

private:
    void follow(WriteFailure failure);
    void retext();

    const LanguageContext& m_language;
    QPointer<ConfirmDialog> m_dialog;
    WriteFailure m_failure = WriteFailure::None;
};

} // namespace hl
