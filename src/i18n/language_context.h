#pragma once

#include "i18n/catalogue.h"

#include <QObject>

namespace hl {

class KeyValueStorage;

/// The interface language: the user's preference ("system" or one of the nine codes), the language in effect,
/// and its translator, shared by every screen.
class LanguageContext final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageContext)

public:
    /// `detected` is the language found on the machine at start; `storage` may be null (nothing is stored).
    /// The preference starts as "system" until `loadPreference` reads the stored one.
    explicit LanguageContext(QString detected, KeyValueStorage* storage = nullptr, QObject* parent = nullptr);

    /// Reads "appLang" and takes it when it is one of the ten allowed values; anything else is ignored and
    /// left in storage as it is.
    void loadPreference();

    const QString& langPref() const { return m_pref; }
    /// The code in effect: the detected one for "system", else the preference.
    const QString& lang() const { return m_translator.code(); }
    const QString& detected() const { return m_detected; }
    const Translator& translator() const { return m_translator; }
    QString t(QStringView key, const MessageParams& params = {}) const { return m_translator.t(key, params); }

    /// Changes the preference at once and writes it to "appLang". The settings screen offers only the allowed
    /// values; any other is kept for the run and falls back to English text.
    void setLang(const QString& value);

    static constexpr const char* kStorageKey = "appLang";

signals:
    void languageChanged();

private:
    void apply(const QString& pref);

    QString m_detected;
    KeyValueStorage* m_storage;
    QString m_pref = QStringLiteral("system");
    Translator m_translator;
};

} // namespace hl
