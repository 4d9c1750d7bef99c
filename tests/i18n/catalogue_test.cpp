/*
 * Tests the language layer from the platform's locale tag to the text shown. mapLanguageTag and
 * platformLanguageTag turn the system tag into one of the supported codes. lookupPath walks a
 * dotted key through a catalogue tree, and interpolate fills {{name}} placeholders. Translator
 * combines these with an English fallback, and LanguageContext keeps a stored "appLang" preference
 * and emits languageChanged when switched. Table-driven tests run each case under SCOPED_TRACE so
 * a failure names its input, and the LanguageContext tests use in-memory storage so the stored
 * value can be preset and read back.
 */
#include "i18n/catalogue.h"
#include "i18n/language_context.h"
#include "i18n/language_detection.h"
#include "support/memory_storage.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(LanguageDetection, MapsPlatformTags)
{
    // Pairs a raw platform tag with the code mapLanguageTag must return for it.
    struct Case {
        const char* tag;
        const char* code;
    };
    // Traditional Chinese is recognised by the Hant script or the TW/HK region, also with an
    // underscore or an encoding suffix. "zh-MO" without a script goes to zh-CN while "zh-Hant-MO"
    // goes to zh-TW, and any Portuguese becomes pt-BR. Other supported languages drop their
    // region, while unsupported ones, the uppercase "ZH-TW", "C" and the empty tag all end at
    // "en".
    const Case cases[] = {
        {"zh-Hant-TW", "zh-TW"},
        {"zh-HK", "zh-TW"},
        {"zh_TW", "zh-TW"},
        {"zh-Hant-MO", "zh-TW"},
        {"zh_HK.UTF-8", "zh-TW"},
        {"zh-Hans-CN", "zh-CN"},
        {"zh-CN", "zh-CN"},
        {"zh-SG", "zh-CN"},
        {"zh-MO", "zh-CN"},
        {"zh", "zh-CN"},
        {"pt-PT", "pt-BR"},
        {"pt-BR", "pt-BR"},
        {"ja-JP", "ja"},
        {"ko-KR", "ko"},
        {"de-AT", "de"},
        {"fr-CA", "fr"},
        {"es-419", "es"},
        {"en-GB", "en"},
        {"it-IT", "en"},
        {"nl", "en"},
        {"ZH-TW", "en"},
        {"C", "en"},
        {"", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(mapLanguageTag(QString::fromLatin1(c.tag)), c.code);
    }
}

TEST(LanguageDetection, PlatformTagFallsBackToLocaleThenEnglish)
{
    // The first non-empty preferred tag wins and is returned as given, not mapped to a code.
    EXPECT_EQ(platformLanguageTag({"fr-CA", "en-US"}, "de_DE"), "fr-CA");
    // With no preferred tag, the locale name is returned unchanged, underscore included.
    EXPECT_EQ(platformLanguageTag({}, "de_DE"), "de_DE");
    // An empty preferred tag is skipped, so the locale name is used as if the list were empty.
    EXPECT_EQ(platformLanguageTag({""}, "ko_KR"), "ko_KR");
    // Both sources empty gives "en".
    EXPECT_EQ(platformLanguageTag({}, ""), "en");
    // The real system's language varies by machine, so only membership in the supported codes is
    // checked.
    EXPECT_TRUE(isLanguageCode(detectSystemLanguage()));
}

TEST(Catalogue, LookupPathStepsIntoRecordsAndLists)
{
    // The tree holds a nested record, a list that contains a record, a present empty text and a
    // number, so each kind of step can be tried.
    const QJsonValue root =
        QJsonDocument::fromJson(R"({"a":{"b":"x","list":["p","q",{"r":"s"}],"empty":""},"n":5})").object();
    // An empty optional means the lookup must fail.
    struct Case {
        const char* key;
        std::optional<QJsonValue> value;
    };
    // A list index must be plain decimal digits inside the list, so "3", "-1", "+1" and "x" fail
    // on a three-item list. Stepping below a text or a number fails, and so do an empty last
    // segment ("a.") and an empty key.
    const Case cases[] = {
        {"a.b", QJsonValue("x")},    {"a.list.1", QJsonValue("q")}, {"a.list.2.r", QJsonValue("s")},
        {"a.empty", QJsonValue("")}, // present though empty
        {"a.list.3", std::nullopt},  {"a.list.-1", std::nullopt},   {"a.list.+1", std::nullopt},
        {"a.list.x", std::nullopt},  {"a.b.c", std::nullopt}, // a text has no members
        {"n.x", std::nullopt},       {"a.", std::nullopt},          {"missing", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lookupPath(root, QString::fromLatin1(c.key)), c.value);
    }
    // A path may end at a list, which comes back whole.
    EXPECT_TRUE(lookupPath(root, u"a.list")->isArray());
    // The same walk works on the shipped English catalogue, where verse 0 is a record with a ref.
    EXPECT_EQ(lookupPath(catalogue(u"en"), u"verses.0.ref"), QJsonValue("Ps 119:105"));
}

TEST(Catalogue, InterpolateFillsPlaceholdersInOnePass)
{
    struct Case {
        const char* name;
        const char* text;
        MessageParams params;
        QString result;
    };
    // Replacement is one pass, so a value that itself looks like a placeholder is inserted
    // literally. Unknown names and null values leave the placeholder as written. A whole double
    // prints as digits (50.0 gives "50", -0.0 gives "0"), while 1e300 is out of long long range
    // and prints in exponent form. Names take letters, digits and underscore but no spaces or
    // non-ASCII letters. In "{{{a}}}" only the inner "{{a}}" is a placeholder, which leaves "{" +
    // "1" + "}".
    const Case cases[] = {
        {"inserted text is not searched again",
         "Hi {{name}}",
         {{"name", "{{x}}"}, {"x", "boom"}},
         "Hi {{x}}"},
        {"adjacent", "{{a}}{{b}}", {{"a", 1}, {"b", 2}}, "12"},
        {"unknown name kept", "{{unknown}} {{a}}", {{"a", 1}}, "{{unknown}} 1"},
        {"null value kept", "{{a}}", {{"a", QVariant()}}, "{{a}}"},
        {"whole double as digits", "{{pct}}%", {{"pct", 50.0}}, "50%"},
        {"negative zero", "{{n}}", {{"n", -0.0}}, "0"},
        {"fraction", "{{n}}", {{"n", 2.5}}, "2.5"},
        {"large integer", "{{n}}", {{"n", qint64(1234567890123)}}, "1234567890123"},
        {"whole double beyond long long", "{{n}}", {{"n", 1e300}}, "1e+300"},
        {"name chars", "{{a_1}}", {{"a_1", "ok"}}, "ok"},
        {"spaces are not a placeholder", "{{ a }}", {{"a", 1}}, "{{ a }}"},
        {"empty name", "{{}}", {{"a", 1}}, "{{}}"},
        {"unclosed", "{{a} {{a", {{"a", 1}}, "{{a} {{a"},
        {"extra braces", "{{{a}}}", {{"a", 1}}, "{1}"},
        {"non-ASCII name", "{{é}}", {{"é", 1}}, "{{é}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(interpolate(QString::fromUtf8(c.text), c.params), c.result);
    }
    // With no params every placeholder is kept.
    EXPECT_EQ(interpolate("{{a}} stays", {}), "{{a}} stays");
}

TEST(Translator, FallsBackToEnglishThenToTheKey)
{
    // Every shipped catalogue is complete, so the English fallback is shown on two small trees.
    const QJsonObject own{{"a", QJsonObject{{"here", "eigen"}, {"empty", ""}}}};
    const QJsonObject english{{"a", QJsonObject{{"here", "own"}, {"only", "english"}, {"empty", "filled"}}},
                              {"rec", QJsonObject{{"text", "t"}}}};
    EXPECT_EQ(lookupWithFallback(own, english, u"a.here"), QJsonValue("eigen"));
    EXPECT_EQ(lookupWithFallback(own, english, u"a.only"), QJsonValue("english"));
    EXPECT_EQ(lookupWithFallback(own, english, u"a.empty"), QJsonValue("")) << "a present empty text counts";
    EXPECT_EQ(lookupWithFallback(own, english, u"rec"), QJsonValue(QJsonObject{{"text", "t"}}));
    EXPECT_EQ(lookupWithFallback(own, english, u"a.none"), QJsonValue("a.none"));

    // The shipped Japanese catalogue: t returns texts, while object returns records and lists.
    const Translator ja(u"ja");
    EXPECT_EQ(ja.t(u"date.today"), QString::fromUtf8("今日")) << "the language's own text wins";
    EXPECT_EQ(ja.object(u"apostleVerse.peter").toObject().value("ref").toString(),
              QString::fromUtf8("マタイ 16:16"));
    EXPECT_EQ(ja.object(u"weekday.full").toArray().first().toString(), QString::fromUtf8("日曜日"));
    EXPECT_EQ(ja.t(u"no.such.key"), "no.such.key");

    const Translator en(u"en");
    EXPECT_EQ(en.t(u"no.such.key"), "no.such.key");
    EXPECT_EQ(en.object(u"no.such.key"), QJsonValue("no.such.key"));
    // t returns the key whenever the value is a list or a record rather than a text, so lists and
    // records are read through object.
    EXPECT_EQ(en.t(u"weekday.full"), "weekday.full") << "a list without returnObjects";
    EXPECT_EQ(en.t(u"fest.easter"), "fest.easter") << "a record without returnObjects";
    const QJsonArray week = en.object(u"weekday.full").toArray();
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first().toString(), "Sunday");

    // An unknown code, and "EN", both end up as "en".
    EXPECT_EQ(Translator(u"xx").code(), "en");
    EXPECT_EQ(Translator(u"EN").code(), "en");
    // The German date pattern orders day, month and year with dots; the month 6 is printed without
    // padding.
    EXPECT_EQ(Translator(u"de").t(u"date.ymd", {{"y", 2025}, {"m", 6}, {"d", 15}}), "15.6.2025");
}

TEST(Translator, SentencesWithPlaceholders)
{
    const Translator en(u"en");
    // Every placeholder of sheet.monthProgress is supplied here, with each value an integer.
    const MessageParams full = {{"y", 2025}, {"m", 4}, {"dim", 30}, {"d", 15}, {"pct", 50}};
    EXPECT_EQ(en.t(u"sheet.monthProgress", full),
              QString::fromUtf8(
                  "The gold arc shows this month's progress: 4/2025 has 30 days, now at day 15 — about "
                  "50%."));
    // Dropping one param leaves only that placeholder literal while the rest are still filled.
    MessageParams withoutPct = full;
    withoutPct.remove("pct");
    EXPECT_EQ(en.t(u"sheet.monthProgress", withoutPct),
              QString::fromUtf8(
                  "The gold arc shows this month's progress: 4/2025 has 30 days, now at day 15 — about "
                  "{{pct}}%."));
    // t without params returns the raw pattern, placeholders intact.
    EXPECT_EQ(en.t(u"guide.festSection"), "Major feasts ({{y}}, auto-calculated)");
}

TEST(LanguageContext, StoredPreference)
{
    // An empty stored optional means no "appLang" entry exists in storage.
    struct Case {
        std::optional<QString> stored;
        const char* pref;
        const char* lang;
    };
    // Only allowed values are taken, case-sensitively. "EN", the empty string, "system" and an
    // absent entry all leave the preference at "system", so the language follows "de", the system
    // code given to the constructor.
    const Case cases[] = {
        {.stored = "zh-TW", .pref = "zh-TW", .lang = "zh-TW"},
        {.stored = "en", .pref = "en", .lang = "en"},
        {.stored = "EN", .pref = "system", .lang = "de"}, // not an allowed value: ignored
        {.stored = "", .pref = "system", .lang = "de"},
        {.stored = "system", .pref = "system", .lang = "de"},
        {.stored = std::nullopt, .pref = "system", .lang = "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)").toStdString());
        test::MemoryStorage storage;
        if (c.stored) storage.set("appLang", *c.stored);
        // The constructor does not read storage; the checks below show the preference stays
        // "system" until loadPreference is called.
        LanguageContext context("de", &storage);
        EXPECT_EQ(context.langPref(), "system") << "before the stored value is read";
        EXPECT_EQ(context.lang(), "de");
        context.loadPreference();
        EXPECT_EQ(context.langPref(), c.pref);
        EXPECT_EQ(context.lang(), c.lang);
        EXPECT_EQ(storage.get("appLang"), c.stored) << "reading never rewrites the stored value";
    }
}

TEST(LanguageContext, SetLangSwitchesAndStores)
{
    test::MemoryStorage storage;
    LanguageContext context("en", &storage);
    // Counts languageChanged emissions so a switch is shown to notify exactly once.
    QSignalSpy changed(&context, &LanguageContext::languageChanged);

    // One call stores the choice, updates the preference and language, and is seen by t at once.
    context.setLang("ja");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(storage.get("appLang"), "ja");
    EXPECT_EQ(context.langPref(), "ja");
    EXPECT_EQ(context.lang(), "ja");
    EXPECT_EQ(context.t(u"date.today"), QString::fromUtf8("今日"));

    // "system" is stored as that word, and the language reverts to the constructor's system code,
    // here "en".
    context.setLang("system");
    EXPECT_EQ(storage.get("appLang"), "system");
    EXPECT_EQ(context.lang(), "en");
    EXPECT_EQ(context.t(u"date.today"), "Today");

    // Without storage, loading and switching still work, and switching still changes the language.
    LanguageContext withoutStorage("ko");
    withoutStorage.loadPreference();
    withoutStorage.setLang("fr");
    EXPECT_EQ(withoutStorage.lang(), "fr");
}

} // namespace
} // namespace hl
