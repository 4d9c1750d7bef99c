#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QVariantHash>

#include <optional>
#include <span>

namespace hl {

/// One interface language, in the order every language list shows them.
/// Every catalogue carries every key of the English one (the catalogue tests hold them to it).
struct Language {
    const char* code;        ///< "zh-CN", "zh-TW", "en", "ja", "ko", "es", "pt-BR", "de", "fr"
    const char* displayName; ///< shown as it is in every interface language
};

/// The nine languages in display order.
std::span<const Language> languages();
/// Whether `code` is one of the nine codes (exact, case-sensitive).
bool isLanguageCode(QStringView code);
/// "system" followed by the nine codes: the values a stored language preference may take.
QStringList languagePreferenceValues();

/// The built-in catalogue of `code`, loaded from the application's resources on first use (safe from any
/// thread) and kept, at the same address, for the life of the process. A code that is not one of the nine,
/// or a catalogue that cannot be read, gives an empty tree.
const QJsonObject& catalogue(QStringView code);
/// The codes whose catalogues have been loaded so far, in display order.
QStringList loadedCatalogues();

/// The value at a dotted key ("fest.easter.name", "verses.3.ref"): objects are stepped into by member name
/// and lists by decimal position. Nothing when a step finds no member or meets a value without members.
std::optional<QJsonValue> lookupPath(const QJsonValue& root, QStringView key);

/// The value at `key` in `own`, else in `english`, else the key itself as a text: the lookup every translator
/// makes, over the two catalogue trees it is given.
QJsonValue lookupWithFallback(const QJsonObject& own, const QJsonObject& english, QStringView key);

/// Placeholder values for `interpolate`: whole numbers are written in plain decimal digits.
using MessageParams = QVariantHash;

/// Fills every `{{name}}` (letters, digits, underscores) from `params` in one pass; a name without a value
/// (or with a null one) stays as written, braces included, and inserted text is not searched again.
QString interpolate(const QString& text, const MessageParams& params);

/// Message lookup for one language, with English and then the key itself as fallbacks. Making one loads
/// nothing; its catalogues are loaded at its first lookup.
class Translator {
public:
    /// A code that is not one of the nine gives the English translator.
    explicit Translator(QStringView code = u"en");

    const QString& code() const { return m_code; }

    /// The text at `key`, interpolated; the English text when this language lacks the key; the key itself
    /// when English lacks it too, or when the value found is a list or a record.
    QString t(QStringView key, const MessageParams& params = {}) const;
    /// The raw value at `key` (a text, a list or a record) with the same fallbacks: the `returnObjects`
    /// lookup.
    QJsonValue object(QStringView key) const;

private:
    QJsonValue resolve(QStringView key) const;

    QString m_code;
};

} // namespace hl
