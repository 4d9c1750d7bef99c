#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace hl {

/// One of the nine language codes for a platform language tag. The tests are case-sensitive and run in order:
/// zh_TW / zh_HK / zh-TW / zh-HK prefixes or "Hant" anywhere give zh-TW; other "zh" zh-CN; then ja, ko, pt
/// (pt-BR), de, fr, es by prefix; anything else en.
QString mapLanguageTag(QStringView tag);

/// The platform's tag: the first of the user's preferred languages, else the single locale name, else "en".
QString platformLanguageTag(const QStringList& uiLanguages, const QString& localeName);

/// The language of the machine, read once at start from QLocale::system().
QString detectSystemLanguage();

} // namespace hl
