/*
 * Checks every shipped translated catalogue against English. Each must have the same leaf keys,
 * each leaf a non-empty text with English's placeholders, and no text left equal to English unless
 * kSameAsEnglish excuses it. Verses and weekday lists must have their fixed lengths, and each
 * verse reference must end in English's chapter and verse, written with the language's separator
 * or replaced by the value in kRenumbered. leavesOf flattens a catalogue into dotted leaf paths so
 * two catalogues can be compared key by key. The parameterised suite runs once per code in
 * kTranslated, and two further tests check that every kSameAsEnglish entry is still needed and
 * that date patterns and weekday names are the fixed ones, English included.
 */
#include "i18n/catalogue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace hl {
namespace {

/// Texts a translated catalogue may hold exactly as English does, each with its reason.
///
/// The captions the product draws in English in every language never come from a catalogue: the feast and
/// season English names beside the localised ones, the Latin names of the hours of prayer, the sheet captions
/// and the month and weekday rings are read from the calendar tables and the sheets, so no catalogue carries
/// them. Where a translated sentence names one of them it keeps the English word, which `keeps` holds.
/// Every other entry is a word or a pattern that is truly the same in the languages it lists.
struct SameAsEnglish {
    const char* key;   ///< a leaf key, or a prefix ending in "." for every leaf under it
    const char* langs; ///< the codes it applies to, space-separated
    // No test reads this field; it records the reason for whoever edits the list.
    const char* why;
    // When set, LeavesNoTextInEnglish drops its inequality check and requires this caption to
    // appear in the text instead.
    const char* keeps = nullptr; ///< set: the text may differ but must contain this English caption
};
// A path is excused only when both its key and the language match; "weekday.short." covers
// weekday.short.0 through weekday.short.6.
const SameAsEnglish kSameAsEnglish[] = {
    {"sheet.weekBody", "zh-CN zh-TW ja ko es pt-BR de fr", "names SUN, the label the weekday ring draws",
     "SUN"},
    {"common.ok", "ja pt-BR de fr", "the button word these languages use"},
    {"desktop.listSeparator", "ko es pt-BR de fr", "a comma and a space separate list items here too"},
    {"desktop.fullDate", "es pt-BR de", "weekday, comma, date is the order of these languages"},
    {"calendar.monthTitle", "es pt-BR fr", "month/year in digits, the pattern fixed for these languages"},
    {"weekday.short.", "es pt-BR de fr", "single initials that happen to match the English ones"},
    {"prayer.hour", "es pt-BR fr", "h is the hour symbol in these languages"},
    {"timer.min", "es pt-BR fr", "min is the minute abbreviation in these languages"},
    {"look.color", "es", "the Spanish word is spelt the same"},
    {"face.minimal", "de fr", "the German and French word is spelt the same"},
    {"settings.version", "de fr", "the German and French word is spelt the same"},
    {"settings.langSystem", "de", "the German word is spelt the same"},
    {"season.winter", "de", "the German word is spelt the same"},
    {"churchSeason.advent.name", "de", "the German word is spelt the same"},
    {"fest.ascension.name", "fr", "the French name of the feast is spelt the same"},
    {"apostle.thomas", "de fr", "the traditional German and French form of the name"},
    {"apostle.matthias", "de fr", "the traditional German and French form of the name"},
    {"theme.amethyst", "de", "the German name of the stone is spelt the same"},
    {"theme.onyx", "de fr", "the German and French name of the stone is spelt the same"},
    {"sym.ichthys", "de", "the German name of the sign is the Greek word"},
    {"desk.percent", "zh-CN zh-TW ja ko pt-BR", "the per cent sign follows the number without a space here"},
    {"desk.pixels", "es pt-BR de fr", "px is the pixel abbreviation in these languages"},
};

/// Where a translation numbers a verse otherwise than the English Bible: Luther and Segond count a psalm's
/// heading as its first verse and follow the Hebrew chapters in Jonah and Isaiah (Luther in Numbers too), and
/// the Reina-Valera of 1909 opens Jonah 2 with the great fish. Every other reference keeps the English
/// chapter and verse.
struct Renumbered {
    const char* lang;
    const char* key;
    // The exact trailing chapter and verse expected, already in the language's separator: "30,6"
    // in German, "30.6" in French, "2:1" in Spanish.
    const char* chapterVerse;
};
// When an entry matches, VerseReferencesPointAtTheEnglishVerse takes its value in place of the one
// derived from English.
const Renumbered kRenumbered[] = {
    {"de", "verses.13.ref", "30,6"},          {"de", "verses.25.ref", "46,2"},
    {"de", "animalVerse.deer.ref", "42,2"},   {"de", "animalVerse.owl.ref", "102,7"},
    {"de", "plantVerse.cedar.ref", "92,13"},  {"de", "tabVerse.shofar.ref", "81,4"},
    {"de", "animalVerse.fish.ref", "2,1"},    {"de", "festVerse.christmas.ref", "9,5"},
    {"de", "plantVerse.almond.ref", "17,23"}, {"fr", "verses.13.ref", "30.6"},
    {"fr", "verses.25.ref", "46.2"},          {"fr", "animalVerse.deer.ref", "42.2"},
    {"fr", "animalVerse.owl.ref", "102.7"},   {"fr", "plantVerse.cedar.ref", "92.13"},
    {"fr", "tabVerse.shofar.ref", "81.4"},    {"fr", "animalVerse.fish.ref", "2.1"},
    {"fr", "festVerse.christmas.ref", "9.5"}, {"es", "animalVerse.fish.ref", "2:1"},
};

/// Every leaf path of a catalogue: "ns.key", "fest.easter.name", "verses.3.text", "weekday.full.0".
void leaves(const QJsonValue& v, const QString& path, QMap<QString, QJsonValue>& out)
{
    // Each member's name is appended to the path; the root path is empty, so top-level keys get no
    // leading dot.
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            leaves(it.value(), path.isEmpty() ? it.key() : path + '.' + it.key(), out);
    } else if (v.isArray()) {
        // List items take their index as the path segment, as in "weekday.full.0".
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            leaves(a.at(i), path + '.' + QString::number(i), out);
    } else {
        // Texts, numbers, booleans and nulls are leaves. An empty record or list yields no leaf at
        // all, so it never appears in a key comparison.
        out.insert(path, v);
    }
}

// A QMap keeps leaves in key order, so iteration and failure output are stable.
QMap<QString, QJsonValue> leavesOf(const QJsonObject& catalogue)
{
    QMap<QString, QJsonValue> out;
    leaves(catalogue, {}, out);
    return out;
}

bool covers(const SameAsEnglish& entry, const QString& code, const QString& path)
{
    const QString key = QString::fromLatin1(entry.key);
    // A trailing dot means prefix match, so "weekday.short." covers "weekday.short.3" but not
    // "weekday.shorter"; otherwise the path must equal the key.
    const bool keyMatches = key.endsWith('.') ? path.startsWith(key) : path == key;
    // The language list is split on single spaces and the code must match one item exactly.
    return keyMatches && QString::fromLatin1(entry.langs).split(' ').contains(code);
}

QSet<QString> placeholders(const QString& text)
{
    // A set ignores order and repeats, so "{{a}} and {{a}}" and "{{a}}" have the same
    // placeholders.
    static const QRegularExpression re(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QSet<QString> names;
    for (auto it = re.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// English is the reference every test compares against, so it is not listed here.
const char* const kTranslated[] = {"zh-CN", "zh-TW", "ja", "ko", "es", "pt-BR", "de", "fr"};

class TranslatedCatalogue : public ::testing::TestWithParam<const char*> {
protected:
    QString code() const { return QString::fromLatin1(GetParam()); }
    // Prefixes failure messages with the language, as "de: timer.title".
    std::string where(const QString& key) const { return code().toStdString() + ": " + key.toStdString(); }
};

TEST_P(TranslatedCatalogue, HasExactlyTheKeysOfEnglish)
{
    const auto english = leavesOf(catalogue(u"en"));
    const auto own = leavesOf(catalogue(code()));
    // A catalogue that yields no leaves stops the test here, so the loop below does not report
    // every English key as missing one by one.
    ASSERT_FALSE(own.isEmpty()) << code().toStdString() << ": catalogue missing or unreadable";
    for (auto it = english.begin(); it != english.end(); ++it)
        EXPECT_TRUE(own.contains(it.key())) << where(it.key()) << " missing";
    for (auto it = own.begin(); it != own.end(); ++it)
        EXPECT_TRUE(english.contains(it.key())) << where(it.key()) << " is not in en.json";
}

TEST_P(TranslatedCatalogue, TextsKeepTheirPlaceholdersAndAreNotEmpty)
{
    const auto english = leavesOf(catalogue(u"en"));
    const auto own = leavesOf(catalogue(code()));
    for (auto it = own.begin(); it != own.end(); ++it) {
        // ASSERT stops at the first non-text, since toString on a record or number would give an
        // empty string and confuse the checks below.
        ASSERT_TRUE(it.value().isString()) << where(it.key()) << " is not a text";
        // Trimming first means a text of only spaces counts as empty.
        EXPECT_FALSE(it.value().toString().trimmed().isEmpty()) << where(it.key()) << " is empty";
        // For a key English lacks, the English side reads as undefined, whose placeholder set is
        // empty.
        EXPECT_EQ(placeholders(it.value().toString()), placeholders(english.value(it.key()).toString()))
            << where(it.key());
    }
}

TEST_P(TranslatedCatalogue, LeavesNoTextInEnglish)
{
    const auto english = leavesOf(catalogue(u"en"));
    const auto own = leavesOf(catalogue(code()));
    for (auto it = own.begin(); it != own.end(); ++it) {
        const QString text = it.value().toString();
        // The first matching entry decides; a path no entry covers must differ from English.
        const auto entry = std::find_if(std::begin(kSameAsEnglish), std::end(kSameAsEnglish),
                                        [&](const SameAsEnglish& e) { return covers(e, code(), it.key()); });
        if (entry == std::end(kSameAsEnglish)) {
            EXPECT_NE(text, english.value(it.key()).toString()) << where(it.key()) << " is still English";
        } else if (entry->keeps) {
            EXPECT_TRUE(text.contains(QLatin1String(entry->keeps)))
                << where(it.key()) << " lost the English caption " << entry->keeps;
        }
    }
}

TEST_P(TranslatedCatalogue, VersesAndWeekdaysHaveTheirShape)
{
    const QJsonObject c = catalogue(code());
    const QJsonArray verses = c.value("verses").toArray();
    // Exactly 31 verses are required, each one a record with a text and a ref.
    ASSERT_EQ(verses.size(), 31) << code().toStdString() << ": verses";
    for (qsizetype i = 0; i < verses.size(); ++i) {
        const QJsonObject v = verses.at(i).toObject();
        EXPECT_TRUE(v.value("text").isString() && v.value("ref").isString())
            << code().toStdString() << ": verses." << i << " needs text and ref";
    }
    // Both weekday lists must hold seven names.
    for (const char* list : {"full", "short"})
        EXPECT_EQ(c.value("weekday").toObject().value(QLatin1String(list)).toArray().size(), 7)
            << code().toStdString() << ": weekday." << list;
}

// A reference names the verse of the English record in the language's own style: a chapter and verse
// separated as that language separates them, renumbered only where its Bible counts otherwise.
TEST_P(TranslatedCatalogue, VerseReferencesPointAtTheEnglishVerse)
{
    // Captures the trailing chapter and verse with any of the three separators: "Ps 119:105" gives
    // 119 and 105.
    static const QRegularExpression chapterVerse(QStringLiteral("(\\d+)[:,.](\\d+)$"));
    // German writes "119,105", French "119.105", and every other language "119:105".
    const QString ownSeparator = code() == u"de"   ? QStringLiteral(",")
                                 : code() == u"fr" ? QStringLiteral(".")
                                                   : QStringLiteral(":");
    const auto english = leavesOf(catalogue(u"en"));
    const auto own = leavesOf(catalogue(code()));
    // Ensures English has at least one reference, so the loop cannot pass without checking
    // anything.
    ASSERT_TRUE(english.contains(QStringLiteral("apostleVerse.peter.ref")));
    for (auto it = english.begin(); it != english.end(); ++it) {
        if (!it.key().endsWith(QLatin1String(".ref"))) continue;
        const QRegularExpressionMatch en = chapterVerse.match(it.value().toString());
        ASSERT_TRUE(en.hasMatch()) << "en: " << it.key().toStdString();
        // For "Ps 119:105" and code "de", expected becomes "119,105".
        QString expected = en.captured(1) + ownSeparator + en.captured(2);
        for (const Renumbered& r : kRenumbered)
            if (code() == QLatin1String(r.lang) && it.key() == QLatin1String(r.key))
                expected = QString::fromLatin1(r.chapterVerse);
        // Requiring a space before the numbers makes "Ps 119,105" pass but "Ps 1119,105" fail.
        EXPECT_TRUE(own.value(it.key()).toString().endsWith(' ' + expected))
            << where(it.key()) << " is " << own.value(it.key()).toString().toStdString() << ", expected … "
            << expected.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TranslatedCatalogue, ::testing::ValuesIn(kTranslated),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "pt-BR" becomes "ptBR".
                             return QString::fromLatin1(info.param).remove('-').toStdString();
                         });

// The list above stays true: each entry names a key English has, in languages whose text still matches it.
TEST(ShippedCatalogues, TheSameAsEnglishListHoldsNoStaleEntry)
{
    const auto english = leavesOf(catalogue(u"en"));
    for (const SameAsEnglish& e : kSameAsEnglish) {
        SCOPED_TRACE(e.key);
        const QString key = QString::fromLatin1(e.key);
        // Each listed language is checked on its own, so an entry fails for just the language that
        // outgrew it.
        for (const QString& code : QString::fromLatin1(e.langs).split(' ')) {
            const auto own = leavesOf(catalogue(code));
            bool used = false;
            for (auto it = own.begin(); it != own.end(); ++it) {
                if (!covers(e, code, it.key())) continue;
                const bool same = it.value() == english.value(it.key());
                // An entry counts as used when any leaf it covers still equals English, or, with
                // keeps set, still contains the caption.
                used = used || (e.keeps ? it.value().toString().contains(QLatin1String(e.keeps)) : same);
            }
            // This also fails when the key has vanished, since then no leaf is covered.
            EXPECT_TRUE(used) << code.toStdString() << " no longer needs this entry";
        }
    }
}

TEST(ShippedCatalogues, DatePatternsAndWeekdaysAreTheFixedOnes)
{
    // One language's fixed date patterns, today word and full and short weekday names, Sunday
    // first.
    struct Row {
        const char* code;
        const char* ymd;
        const char* preview;
        const char* monthTitle;
        const char* today;
        QStringList full;
        QStringList shortNames;
    };
    const Row rows[] = {
        {"zh-CN",
         "{{y}} 年 {{m}} 月 {{d}} 日",
         "预览：{{y}} 年 {{m}} 月 {{d}} 日",
         "{{y}} 年 {{m}} 月",
         "今天",
         {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
         {"日", "一", "二", "三", "四", "五", "六"}},
        {"zh-TW",
         "{{y}} 年 {{m}} 月 {{d}} 日",
         "預覽：{{y}} 年 {{m}} 月 {{d}} 日",
         "{{y}} 年 {{m}} 月",
         "今天",
         {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
         {"日", "一", "二", "三", "四", "五", "六"}},
        {"en",
         "{{m}}/{{d}}/{{y}}",
         "Preview: {{y}}-{{m}}-{{d}}",
         "{{m}}/{{y}}",
         "Today",
         {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
         {"S", "M", "T", "W", "T", "F", "S"}},
        {"ja",
         "{{y}}年{{m}}月{{d}}日",
         "プレビュー：{{y}}年{{m}}月{{d}}日",
         "{{y}}年{{m}}月",
         "今日",
         {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
         {"日", "月", "火", "水", "木", "金", "土"}},
        {"ko",
         "{{y}}년 {{m}}월 {{d}}일",
         "미리보기: {{y}}년 {{m}}월 {{d}}일",
         "{{y}}년 {{m}}월",
         "오늘",
         {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"},
         {"일", "월", "화", "수", "목", "금", "토"}},
        {"es",
         "{{d}}/{{m}}/{{y}}",
         "Vista previa: {{d}}/{{m}}/{{y}}",
         "{{m}}/{{y}}",
         "Hoy",
         {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"},
         {"D", "L", "M", "X", "J", "V", "S"}},
        {"pt-BR",
         "{{d}}/{{m}}/{{y}}",
         "Prévia: {{d}}/{{m}}/{{y}}",
         "{{m}}/{{y}}",
         "Hoje",
         {"domingo", "segunda", "terça", "quarta", "quinta", "sexta", "sábado"},
         {"D", "S", "T", "Q", "Q", "S", "S"}},
        {"de",
         "{{d}}.{{m}}.{{y}}",
         "Vorschau: {{d}}.{{m}}.{{y}}",
         "{{m}}.{{y}}",
         "Heute",
         {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
         {"S", "M", "D", "M", "D", "F", "S"}},
        {"fr",
         "{{d}}/{{m}}/{{y}}",
         "Aperçu : {{d}}/{{m}}/{{y}}",
         "{{m}}/{{y}}",
         "Aujourd'hui",
         {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
         {"D", "L", "M", "M", "J", "V", "S"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const QJsonObject c = catalogue(QString::fromLatin1(r.code));
        // value_or turns a missing key into an undefined value whose text is empty, so a missing
        // key shows as a mismatch instead of a bad optional access.
        EXPECT_EQ(lookupPath(c, u"date.ymd").value_or(QJsonValue()).toString(), QString::fromUtf8(r.ymd));
        EXPECT_EQ(lookupPath(c, u"preview.label").value_or(QJsonValue()).toString(),
                  QString::fromUtf8(r.preview));
        EXPECT_EQ(lookupPath(c, u"calendar.monthTitle").value_or(QJsonValue()).toString(),
                  QString::fromUtf8(r.monthTitle));
        EXPECT_EQ(lookupPath(c, u"date.today").value_or(QJsonValue()).toString(), QString::fromUtf8(r.today));
        // Collects a list's texts; a missing key gives an empty list, which then fails the
        // comparison.
        auto list = [&](QStringView key) {
            QStringList out;
            for (const QJsonValue& v : lookupPath(c, key).value_or(QJsonValue()).toArray())
                out << v.toString();
            return out;
        };
        EXPECT_EQ(list(u"weekday.full"), r.full);
        EXPECT_EQ(list(u"weekday.short"), r.shortNames);
    }
}

} // namespace
} // namespace hl
