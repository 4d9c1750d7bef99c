/*
 * Maps the machine's language to one of the nine interface codes. detectSystemLanguage takes the
 * platform's tag from QLocale::system() and hands it to mapLanguageTag.
 */
#include "i18n/language_detection.h"

#include <QLocale>

namespace hl {

QString mapLanguageTag(QStringView tag)
{
    // Traditional-script regions are tested before the bare "zh" prefix, which would otherwise
    // turn them into zh-CN.
    for (const char* p : {"zh_TW", "zh_HK", "zh-TW", "zh-HK"})
        if (tag.startsWith(QLatin1String(p))) return QStringLiteral("zh-TW");
    if (tag.contains(u"Hant")) return QStringLiteral("zh-TW");
    if (tag.startsWith(u"zh")) return QStringLiteral("zh-CN");
    struct Prefix {
        const char* prefix;
        const char* code;
    };
    // These are prefix tests only, so "pt_PT" also gives pt-BR.
    static constexpr Prefix kPrefixes[] = {{"ja", "ja"}, {"ko", "ko"}, {"pt", "pt-BR"},
                                           {"de", "de"}, {"fr", "fr"}, {"es", "es"}};
    for (const Prefix& p : kPrefixes)
        if (tag.startsWith(QLatin1String(p.prefix))) return QString::fromLatin1(p.code);
    return QStringLiteral("en");
}

QString platformLanguageTag(const QStringList& uiLanguages, const QString& localeName)
{
    // An empty first entry falls through to the locale name: an empty list entry with "de_DE"
    // gives "de_DE".
    if (!uiLanguages.isEmpty() && !uiLanguages.first().isEmpty()) return uiLanguages.first();
    if (!localeName.isEmpty()) return localeName;
    return QStringLiteral("en");
}

QString detectSystemLanguage()
{
    const QLocale system = QLocale::system();
    return mapLanguageTag(platformLanguageTag(system.uiLanguages(), system.name()));
}

} // namespace hl
