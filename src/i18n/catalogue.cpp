#include "i18n/catalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace hl {

namespace {

constexpr Language kLanguages[] = {
    {"zh-CN", "简体中文"}, {"zh-TW", "繁體中文"}, {"en", "English"},           {"ja", "日本語"},
    {"ko", "한국어"},      {"es", "Español"},     {"pt-BR", "Português (BR)"}, {"de", "Deutsch"},
    {"fr", "Français"},
};

QJsonObject loadCatalogue(QStringView code)
{
    QFile file(QStringLiteral(":/i18n/%1.json").arg(code));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError && doc.isObject() ? doc.object() : QJsonObject();
}

int languageIndex(QStringView code)
{
    for (std::size_t i = 0; i < std::size(kLanguages); ++i)
        if (code == QLatin1String(kLanguages[i].code)) return static_cast<int>(i);
    return -1;
}

} // namespace

std::span<const Language> languages()
{
    return kLanguages;
}

bool isLanguageCode(QStringView code)
{
    return languageIndex(code) >= 0;
}

QStringList languagePreferenceValues()
{
    QStringList values{QStringLiteral("system")};
    for (const Language& l : kLanguages)
        values << QString::fromLatin1(l.code);
    return values;
}

namespace {

// One slot per language, in the order of kLanguages. A catalogue is read on its first use only: start-up asks
// for the language in effect and English, and the other seven stay unread unless the user picks one. Once
// read it lives as long as the process, so callers may keep the reference they are given.
struct CatalogueSlot {
    std::once_flag once;
    std::atomic<bool> loaded = false;
    QJsonObject tree;
};

std::array<CatalogueSlot, std::size(kLanguages)>& catalogueSlots()
{
    static std::array<CatalogueSlot, std::size(kLanguages)> table;
    return table;
}

} // namespace

const QJsonObject& catalogue(QStringView code)
{
    static const QJsonObject empty;
    const int index = languageIndex(code);
    if (index < 0) return empty;
    CatalogueSlot& slot = catalogueSlots()[static_cast<std::size_t>(index)];
    std::call_once(slot.once, [&] {
        slot.tree = loadCatalogue(code);
        slot.loaded = true;
    });
    return slot.tree;
}

QStringList loadedCatalogues()
{
    QStringList codes;
    for (std::size_t i = 0; i < std::size(kLanguages); ++i)
        if (catalogueSlots()[i].loaded) codes << QString::fromLatin1(kLanguages[i].code);
    return codes;
}

std::optional<QJsonValue> lookupPath(const QJsonValue& root, QStringView key)
{
    QJsonValue node = root;
    for (QStringView step : key.split(u'.')) {
        if (node.isObject()) {
            const QJsonObject obj = node.toObject();
            auto it = obj.constFind(step);
            if (it == obj.constEnd()) return std::nullopt;
            node = *it;
        } else if (node.isArray()) {
            bool ok = false;
            const qsizetype index = step.toLongLong(&ok);
            const QJsonArray arr = node.toArray();
            // A position is plain decimal digits: "+1" or "-0" name no entry.
            if (!ok || step.isEmpty() || !step.front().isDigit() || index < 0 || index >= arr.size())
                return std::nullopt;
            node = arr.at(index);
        } else {
            return std::nullopt;
        }
    }
    return node;
}

QJsonValue lookupWithFallback(const QJsonObject& own, const QJsonObject& english, QStringView key)
{
    if (auto v = lookupPath(own, key)) return *v;
    if (auto v = lookupPath(english, key)) return *v;
    return key.toString();
}

namespace {

QString paramText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Casting a double beyond the range of long long (or NaN) is undefined; those take the shortest form.
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < kTwoTo63)
            return QString::number(static_cast<long long>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

QString interpolate(const QString& text, const MessageParams& params)
{
    if (params.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("{{"), i);
        if (open < 0) break;
        qsizetype end = open + 2;
        while (end < text.size() && isNameChar(text[end]) && text[end].unicode() < 0x80)
            ++end;
        const bool closed =
            end > open + 2 && end + 1 < text.size() && text[end] == u'}' && text[end + 1] == u'}';
        if (!closed) {
            out += QStringView(text).mid(i, open + 1 - i);
            i = open + 1;
            continue;
        }
        const QString name = text.mid(open + 2, end - open - 2);
        out += QStringView(text).mid(i, open - i);
        const auto it = params.constFind(name);
        if (it != params.constEnd() && it->isValid() && !it->isNull())
            out += paramText(*it);
        else
            out += QStringView(text).mid(open, end + 2 - open);
        i = end + 2;
    }
    out += QStringView(text).mid(i);
    return out;
}

Translator::Translator(QStringView code)
    : m_code(isLanguageCode(code) ? code.toString() : QStringLiteral("en"))
{
}

QJsonValue Translator::resolve(QStringView key) const
{
    // The catalogues are looked up at the first text, not when the translator is made: the language context
    // makes one for the machine's language before it reads the stored choice, which may well differ.
    return lookupWithFallback(catalogue(m_code), catalogue(u"en"), key);
}

QString Translator::t(QStringView key, const MessageParams& params) const
{
    const QJsonValue v = resolve(key);
    if (!v.isString()) return key.toString();
    return interpolate(v.toString(), params);
}

QJsonValue Translator::object(QStringView key) const
{
    return resolve(key);
}

} // namespace hl
