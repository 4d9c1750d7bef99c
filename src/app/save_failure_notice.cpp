#include "app/save_failure_notice.h"

#include "i18n/language_context.h"
#include "settings/settings_store.h"
#include "ui/confirm_dialog.h"

#include "build_info.h"

#include <utility>

namespace hl {

SaveFailureNotice::SaveFailureNotice(SettingsStore& store, const LanguageContext& language, QWidget* owner)
    : QObject(owner)
    , m_language(language)
{
    connect(&store, &SettingsStore::saveFailureChanged, this, &SaveFailureNotice::follow);
    connect(&language, &LanguageContext::languageChanged, this, &SaveFailureNotice::retext);
    follow(store.saveFailure());
}

ConfirmDialog* SaveFailureNotice::dialog() const
{
    return m_dialog && m_dialog->isOpen() ? m_dialog.data() : nullptr;
}

void SaveFailureNotice::follow(WriteFailure failure)
{
    const WriteFailure before = std::exchange(m_failure, failure);
    if (failure == WriteFailure::None) {
        if (m_dialog) m_dialog->close();
        return;
    }
    // Made when there is first something to say: most runs never need it, and the first frame never does.
    if (!m_dialog) {
        // The owner is the parent this notice goes with.
        auto* owner = qobject_cast<QWidget*>(parent());
        if (!owner) return;
        m_dialog = new ConfirmDialog(owner, m_language);
        m_dialog->setObjectName(QStringLiteral("saveFailureNotice"));
    }
    retext();
    // Another reason within the same spell only rewords a notice still open.
    if (before == WriteFailure::None) m_dialog->open();
}

void SaveFailureNotice::retext()
{
    if (!m_dialog || m_failure == WriteFailure::None) return;
    m_dialog->setTitle(m_language.t(QString::fromLatin1(SettingsStore::kSaveFailedTitleKey)));
    m_dialog->setMessage(m_language.t(SettingsStore::saveFailedMessageKey(m_failure),
                                      {{QStringLiteral("name"), QString::fromUtf8(build::kProductName)}}));
}

} // namespace hl
