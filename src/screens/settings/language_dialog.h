#pragma once

#include "ui/modal_overlay.h"

#include <QList>
#include <QString>

namespace hl {

class LanguageContext;
class SettingsRow;

/// The label of a language preference: "system" as `settings.langSystem` in the current language, a language
/// code as that language's own name (the same in every interface language), anything else as it is.
QString languagePreferenceLabel(const QString& pref, const LanguageContext& language);

/// The language dialog: the ten preferences ("system" and the nine languages, in that order) as choice rows
/// in a card 88 % of the window wide and at most 76 % of its height, scrolling without a scroll bar; the
/// one in force is checked. Pressing a choice makes it the preference and closes the dialog; every text of
/// the window follows at once. The backdrop, Escape or leaving the screen close it too.
class LanguageDialog final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageDialog)

public:
    LanguageDialog(LanguageContext& language, QWidget* owner);

    /// The rows in dialog order.
    const QList<SettingsRow*>& choices() const { return m_rows; }
    SettingsRow* choice(const QString& value) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    LanguageContext& m_language;
    QList<SettingsRow*> m_rows;
    QList<QString> m_values;
};

} // namespace hl
