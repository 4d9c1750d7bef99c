/*
 * Holds the language preference and the translator built from it. loadPreference and setLang both
 * go through apply, which maps "system" to the detected code, replaces the translator and emits
 * languageChanged. Only setLang writes to storage.
 */
#include "i18n/language_context.h"

#include "platform/key_value_storage.h"

namespace hl {

LanguageContext::LanguageContext(QString detected, KeyValueStorage* storage, QObject* parent)
    : QObject(parent)
    , m_detected(std::move(detected))
    , m_storage(storage)
    , m_translator(m_detected)
{
}

void LanguageContext::loadPreference()
{
    if (!m_storage) return;
    const std::optional<QString> stored = m_storage->get(QString::fromLatin1(kStorageKey));
    if (stored && languagePreferenceValues().contains(*stored)) apply(*stored);
}

void LanguageContext::setLang(const QString& value)
{
    apply(value);
    if (m_storage) m_storage->set(QString::fromLatin1(kStorageKey), value);
}

void LanguageContext::apply(const QString& pref)
{
    m_pref = pref;
    // A preference outside the nine codes passes through as it is, and the Translator then falls
    // back to English.
    const QString effective = pref == u"system" ? m_detected : pref;
    m_translator = Translator(effective);
    emit languageChanged();
}

} // namespace hl
