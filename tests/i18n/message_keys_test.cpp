// Every message key the program asks for must be in the English catalogue, or a misspelt key would ship and
// show itself as "setings.title". Keys written out whole are read from the sources; keys built at run time
// from a prefix and an id are checked against the tables their ids come from.

#include "calendar/church_seasons.h"
#include "calendar/liturgical.h"
#include "calendar/reminder.h"
#include "calendar/tables.h"
#include "calendar/traditions.h"
#include "dial/dial_catalogue.h"
#include "i18n/catalogue.h"
#include "settings/settings_store.h"
#include "theme/layers.h"
#include "theme/themes.h"
#include "util/enum_names.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace hl {
namespace {

/// Literals shaped like a message key that are something else, with what they are.
struct NotAKey {
    // Compared with startsWith against each literal found in the sources.
    const char* prefix;
    const char* what;
};
// Both source-scanning tests skip literals starting with these prefixes.
const NotAKey kNotMessageKeys[] = {
    {"org.", "D-Bus service and interface names"},
    {"app.", "the reminder agent's D-Bus name and interface"},
    {"yyyy.", "a date format for file names"},
};

/// Where the code names a text: "file:line" for each place a literal appears.
using Places = QMap<QString, QStringList>;

struct SourceLiterals {
    // Maps each key to every place it appears, so a failure can name all of them.
    Places keys; ///< whole keys, "timer.title"
    Places
        prefixes; ///< the namespace part of keys built at run time, "theme." from "theme." or "fest.%1.name"
};

// Reads every .h and .cpp file under srcDir and its subdirectories line by line, sorting each
// string literal into whole keys, runtime prefixes or neither; a file that cannot be opened is
// skipped.
SourceLiterals scanSources(const QString& srcDir)
{
    // An ordinary double-quoted literal on one line, escaped characters included; the capture is
    // its content.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    // A lowercase word followed by one or more dotted segments of letters or digits, such as
    // "timer.title" or "verses.0". D-Bus names fit too, which is why kNotMessageKeys exists.
    static const QRegularExpression wholeKey(QStringLiteral(R"re(^[a-z][A-Za-z]*(\.[A-Za-z0-9]+)+$)re"));
    // A namespace with its trailing dot, optionally followed by "%1" and one more dotted word:
    // "theme." and "fest.%1.name" both record their first part, "theme." and "fest.".
    static const QRegularExpression prefix(QStringLiteral(R"re(^([a-z][A-Za-z]*\.)(%1(\.[A-Za-z]+)?)?$)re"));
    SourceLiterals out;
    const QDir src(srcDir);
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The place uses the path relative to srcDir and a 1-based line number.
            const QString place = QStringLiteral("src/%1:%2").arg(src.relativeFilePath(path)).arg(i + 1);
            for (auto m = literal.globalMatch(lines[i]); m.hasNext();) {
                const QString text = m.next().captured(1);
                if (const auto p = prefix.match(text); p.hasMatch())
                    out.prefixes[p.captured(1)] << place;
                else if (wholeKey.match(text).hasMatch())
                    out.keys[text] << place;
            }
        }
    }
    return out;
}

const SourceLiterals& sourceLiterals()
{
    // Scanned once and shared by both tests that read the sources.
    static const SourceLiterals scanned = scanSources(QStringLiteral(HORALUME_SOURCE_DIR "/src"));
    return scanned;
}

/// A family of keys built at run time: the prefixes the code writes and every key the family's table makes.
struct KeyFamily {
    const char* name;
    QStringList prefixes;
    std::function<QStringList()> texts;   ///< keys that must lead to a text
    std::function<QStringList()> records; ///< keys that must lead to a verse record (text and ref)
};

// Used by families that produce no verse records.
QStringList none()
{
    return {};
}

const std::vector<KeyFamily>& keyFamilies()
{
    // Built once on first use. Each family's texts list must come out non-empty, as
    // KeysBuiltFromTablesAreInEnglish checks.
    static const std::vector<KeyFamily> families = {
        {"dial catalogue",
         {"face.", "pack.", "apostle.", "apostleRole.", "apostleVerse.", "fest.", "festVerse.", "animal.",
          "animalVerse.", "plant.", "plantVerse.", "tab.", "tabVerse.", "sym.", "symVerse.", "cre.",
          "creVerse."},
         [] {
             QStringList keys;
             // Each pack adds its title, and each dial its name, its tag when set and its render
             // style's title when set.
             for (const DialPack& pack : dialPacks()) {
                 keys << pack.titleKey;
                 for (const DialEntry& dial : pack.dials) {
                     keys << dial.nameKey;
                     if (!dial.tagKey.isEmpty()) keys << dial.tagKey;
                     const QString title = renderStyleOf(dial.id).titleKey;
                     if (!title.isEmpty()) keys << title;
                 }
             }
             return keys;
         },
         [] {
             QStringList keys;
             // Fixed verse keys come from both the dial and its render style; empty ones are
             // skipped.
             for (const QString& id : allDialIds()) {
                 for (const QString& key : {dialById(id).fixedVerseKey, renderStyleOf(id).fixedVerseKey})
                     if (!key.isEmpty()) keys << key;
             }
             return keys;
         }},
        {"feasts",
         {"fest."},
         [] {
             QStringList keys;
             // One fixed year supplies the feast list; each feast adds its name, rule and desc
             // keys, as in "fest.easter.name".
             for (const Feast& feast : feastsOfYear(2025))
                 for (const char* field : {"name", "rule", "desc"})
                     keys << QStringLiteral("fest.%1.%2").arg(feast.key, QLatin1String(field));
             return keys;
         },
         none},
        {"themes",
         {"theme."},
         [] {
             QStringList keys;
             for (const ThemeEntry& theme : themeList())
                 keys << QStringLiteral("theme.") + theme.key << QStringLiteral("theme.%1Tag").arg(theme.key);
             return keys;
         },
         none},
        {"theme groups",
         {"themeGroup."},
         [] {
             QStringList keys;
             for (const QString& group : themeGroups())
                 keys << QStringLiteral("themeGroup.") + group;
             return keys;
         },
         none},
        {"seasons",
         {"season.", "seasonRange."},
         [] {
             QStringList keys;
             for (const Season& season : seasons())
                 keys << QStringLiteral("season.") + season.key
                      << QStringLiteral("seasonRange.") + season.key;
             return keys;
         },
         none},
        {"church traditions",
         {"tradition."},
         [] {
             QStringList keys;
             for (const EnumName<Tradition>& t : enumValues<Tradition>())
                 keys << traditionNameKey(t.value) << traditionRuleKey(t.value);
             return keys;
         },
         none},
        {"season rings and hemispheres",
         {"seasonRing.", "hemisphere."},
         [] {
             QStringList keys;
             for (const EnumName<SeasonRing>& ring : enumValues<SeasonRing>())
                 keys << QStringLiteral("seasonRing.") + QLatin1String(ring.name);
             for (const EnumName<Hemisphere>& hemisphere : enumValues<Hemisphere>())
                 keys << QStringLiteral("hemisphere.") + QLatin1String(hemisphere.name);
             return keys;
         },
         none},
        {"church seasons",
         {"churchSeason."},
         [] {
             QStringList keys;
             // Seasons of one fixed year are listed for every tradition, each adding a name and a
             // description key.
             for (const EnumName<Tradition>& t : enumValues<Tradition>())
                 for (const ChurchSeason& season : churchSeasons(2026, t.value))
                     keys << season.nameKey << season.descKey;
             return keys;
         },
         none},
        {"hours of prayer",
         {"prayerName.", "prayerVerse."},
         [] {
             QStringList keys;
             for (const PrayerHour& hour : prayerHours())
                 keys << QStringLiteral("prayerName.") + hour.en << QStringLiteral("prayerVerse.") + hour.en;
             return keys;
         },
         none},
        {"repeat rules",
         {"repeat."},
         [] {
             QStringList keys;
             for (const EnumName<Repeat>& kind : enumValues<Repeat>())
                 keys << QStringLiteral("repeat.") + QLatin1String(kind.name);
             return keys;
         },
         none},
        {"save failures",
         {"saving."},
         [] {
             QStringList keys;
             for (const EnumName<WriteFailure>& failure : enumValues<WriteFailure>())
                 if (failure.value != WriteFailure::None)
                     keys << SettingsStore::saveFailedMessageKey(failure.value);
             return keys;
         },
         none},
        {"dock layers",
         {"dock."},
         [] {
             QStringList keys;
             for (const EnumName<LayerKey>& layer : enumValues<LayerKey>())
                 keys << QStringLiteral("dock.") + QLatin1String(layer.name);
             return keys;
         },
         none},
    };
    return families;
}

TEST(MessageKeys, EveryKeyWrittenInTheSourcesIsInEnglish)
{
    const QJsonObject& english = catalogue(u"en");
    const Places& keys = sourceLiterals().keys;
    // A wrong source directory would find nothing and pass every check, so one known key must be
    // present.
    ASSERT_TRUE(keys.contains(QStringLiteral("timer.title"))) << "the scan of src/ found the keys it should";
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const bool notAKey = std::any_of(std::begin(kNotMessageKeys), std::end(kNotMessageKeys),
                                         [&](const NotAKey& n) { return it.key().startsWith(n.prefix); });
        if (notAKey) continue;
        // Any value kind counts here, record and list included, not only text.
        EXPECT_TRUE(lookupPath(english, it.key()).has_value())
            << it.key().toStdString() << " is not in en.json (" << it.value().join(", ").toStdString() << ")";
    }
}

TEST(MessageKeys, EveryPrefixBuiltAtRunTimeHasItsTable)
{
    QStringList known;
    for (const KeyFamily& family : keyFamilies())
        known << family.prefixes;
    const Places& prefixes = sourceLiterals().prefixes;
    ASSERT_TRUE(prefixes.contains(QStringLiteral("theme.")));
    for (auto it = prefixes.begin(); it != prefixes.end(); ++it) {
        const bool notAKey = std::any_of(std::begin(kNotMessageKeys), std::end(kNotMessageKeys),
                                         [&](const NotAKey& n) { return it.key().startsWith(n.prefix); });
        // A prefix neither excluded nor listed by a family fails, naming where the sources build
        // it.
        EXPECT_TRUE(notAKey || known.contains(it.key()))
            << "keys are built from " << it.key().toStdString() << " (" << it.value().join(", ").toStdString()
            << ") but no table here says which ids follow it";
    }
}

TEST(MessageKeys, KeysBuiltFromTablesAreInEnglish)
{
    const QJsonObject& english = catalogue(u"en");
    for (const KeyFamily& family : keyFamilies()) {
        SCOPED_TRACE(family.name);
        const QStringList texts = family.texts();
        // An empty list would mean the family's table produced nothing, leaving its keys
        // unchecked.
        EXPECT_FALSE(texts.isEmpty());
        for (const QString& key : texts)
            EXPECT_TRUE(lookupPath(english, key).value_or(QJsonValue()).isString())
                << key.toStdString() << " is not a text in en.json";
        for (const QString& key : family.records()) {
            // A missing key reads as undefined, whose record is empty, so it fails the
            // text-and-ref check.
            const QJsonObject verse = lookupPath(english, key).value_or(QJsonValue()).toObject();
            EXPECT_TRUE(verse.value("text").isString() && verse.value("ref").isString())
                << key.toStdString() << " is not a verse record in en.json";
        }
    }
}

} // namespace
} // namespace hl
