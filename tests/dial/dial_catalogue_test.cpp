/*
 * Checks the dial catalogue against the things it names: the flat list of dial ids, the packs that
 * group them, the English text catalogue, the glyph and illustration sets, and the face style
 * worked out for each dial. allDialIds lists every dial pack by pack, while dialById, packOfDial
 * and renderStyleOf look a dial up by id. An unknown id falls back to the classic dial in
 * dialById, renderStyleOf and faceStyleOf, but gives nullptr from packOfDial.
 */
#include "dial/dial_catalogue.h"

#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "dial/glyphs.h"
#include "dial/illustration.h"
#include "i18n/catalogue.h"

#include <QSet>

#include <gtest/gtest.h>

namespace hl {
namespace {

TEST(DialCatalogue, EightPacksOf84UniqueDialsInOrder)
{
    const QStringList& ids = allDialIds();
    // The pack sizes below add up to this count: 5+12+8+23+13+8+8+7 = 84.
    ASSERT_EQ(ids.size(), 84);
    // Building a QSet collapses repeated ids, so a size below 84 means some id appears twice.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 84) << "ids are unique";
    // The first six ids are the five core dials and then the first apostle, which shows the flat
    // list runs pack by pack in pack order.
    EXPECT_EQ(ids.mid(0, 6),
              (QStringList{"classic", "minimal", "rest", "scripture", "sketch", "apostle-peter"}));
    EXPECT_EQ(ids.last(), "cre-day7");

    QStringList packIds;
    QList<int> sizes;
    for (const DialPack& p : dialPacks()) {
        packIds << p.id;
        sizes << static_cast<int>(p.dials.size());
    }
    EXPECT_EQ(packIds, (QStringList{"core", "apostles", "festivals", "animals", "plants", "tabernacle",
                                    "symbols", "creation"}));
    EXPECT_EQ(sizes, (QList<int>{5, 12, 8, 23, 13, 8, 8, 7}));
    // A palm appears in both the plants and the festivals pack, and only the pack prefix tells the
    // two ids apart.
    EXPECT_TRUE(ids.contains("plant-palm") && ids.contains("fest-palm"))
        << "prefixes keep repeated row ids apart";
}

TEST(DialCatalogue, EntriesCarryTheirPacksKeys)
{
    const DialEntry& peter = dialById(u"apostle-peter");
    EXPECT_EQ(peter.nameKey, "apostle.peter");
    EXPECT_EQ(peter.tagKey, "apostleRole.peter");
    EXPECT_EQ(peter.fixedVerseKey, "apostleVerse.peter");
    EXPECT_EQ(peter.emblem, "keys");

    // A festival dial has a name key but no tag key.
    const DialEntry& easter = dialById(u"fest-easter");
    EXPECT_EQ(easter.nameKey, "fest.easter.name");
    EXPECT_TRUE(easter.tagKey.isEmpty());

    const DialEntry& classic = dialById(u"classic");
    EXPECT_EQ(classic.tagKey, "face.classicTag");
    EXPECT_TRUE(classic.fixedVerseKey.isEmpty());

    // packOfDial returns a pointer and gives nullptr for an unknown id, whereas dialById falls
    // back to classic.
    EXPECT_EQ(packOfDial(u"tab-menorah")->id, "tabernacle");
    EXPECT_EQ(packOfDial(u"nonsense"), nullptr);
}

// The tables name texts and drawings by plain keys; a key that names nothing would show the key itself or
// draw nothing, so every one is checked against what it names.
TEST(DialCatalogue, EveryKeyOfTheTablesNamesSomething)
{
    // Only the English catalogue is checked. lookupPath gives an empty optional when a key leads
    // nowhere.
    const QJsonObject& en = catalogue(u"en");
    for (const QString& id : allDialIds()) {
        SCOPED_TRACE(id.toStdString());
        const DialEntry& dial = dialById(id);
        // A name or tag key must lead to a non-empty string. An empty key only means the dial has
        // none, so it is skipped.
        for (const QString& key : {dial.nameKey, dial.tagKey}) {
            if (key.isEmpty()) continue;
            const std::optional<QJsonValue> text = lookupPath(en, key);
            EXPECT_TRUE(text && text->isString() && !text->toString().isEmpty()) << key.toStdString();
        }
        if (!dial.fixedVerseKey.isEmpty()) {
            // A fixed verse key leads to an object whose text and ref parts must both be strings.
            // Unlike names, they are not required to be non-empty.
            for (const char* part : {".text", ".ref"}) {
                const std::optional<QJsonValue> verse = lookupPath(en, dial.fixedVerseKey + QLatin1String(part));
                EXPECT_TRUE(verse && verse->isString()) << dial.fixedVerseKey.toStdString() << part;
            }
        }
        EXPECT_TRUE(dial.emblem.isEmpty() || isGlyphKind(dial.emblem)) << dial.emblem.toStdString();
        EXPECT_TRUE(dial.art.isEmpty() || isIllustrationKind(dial.art)) << dial.art.toStdString();
        // Every dial's pack must also have a title in the catalogue.
        const std::optional<QJsonValue> packTitle = lookupPath(en, packOfDial(id)->titleKey);
        EXPECT_TRUE(packTitle && packTitle->isString());
    }
    // Feasts, seasons and prayer hours name glyphs from the same set, so their glyph keys are
    // checked here as well, using the feasts of 2025.
    for (const Feast& f : feastsOfYear(2025))
        EXPECT_TRUE(isGlyphKind(f.glyph)) << f.key.toStdString();
    for (const Season& season : seasons())
        EXPECT_TRUE(isGlyphKind(season.glyph)) << season.key.toStdString();
    for (const PrayerHour& hour : prayerHours())
        EXPECT_TRUE(isGlyphKind(hour.glyph)) << hour.en.toStdString();
}

TEST(DialCatalogue, RenderStylesOfEachKindOfDial)
{
    EXPECT_EQ(renderStyleOf(u"not-a-dial"), renderStyleOf(u"classic")) << "unknown ids draw as classic";
    EXPECT_EQ(dialById(u"not-a-dial").id, "classic");
    EXPECT_EQ(faceStyleOf(u"bogus").key, "classic");

    // An illustrated dial hides its rings, uses quarter markers, carries its art and a fixed
    // verse, and shows the verse in the centre.
    const FaceStyle lamb = renderStyleOf(u"animal-lamb");
    EXPECT_EQ(lamb.rings, Rings::Hidden);
    EXPECT_EQ(lamb.markers, Markers::Quarter);
    EXPECT_EQ(lamb.art, "lamb");
    EXPECT_EQ(lamb.titleKey, "animal.lamb");
    EXPECT_EQ(lamb.fixedVerseKey, "animalVerse.lamb");
    EXPECT_TRUE(lamb.emblem.isEmpty());
    EXPECT_EQ(lamb.center, Center::Verse);

    // An apostle dial is drawn in the scripture face style, with thin rings, ticks and its emblem,
    // and takes its title from its own name key.
    const FaceStyle peter = renderStyleOf(u"apostle-peter");
    EXPECT_EQ(peter.key, "scripture");
    EXPECT_EQ(peter.rings, Rings::Thin);
    EXPECT_EQ(peter.markers, Markers::Ticks);
    EXPECT_EQ(peter.emblem, "keys");
    EXPECT_EQ(peter.titleKey, "apostle.peter");
    EXPECT_TRUE(peter.art.isEmpty());

    EXPECT_EQ(renderStyleOf(u"fest-easter").emblem, "sun");
    EXPECT_EQ(renderStyleOf(u"fest-easter").titleKey, "fest.easter.name");
    EXPECT_EQ(renderStyleOf(u"cre-day3").art, "day3land");

    const FaceStyle scripture = renderStyleOf(u"scripture");
    EXPECT_TRUE(scripture.titleKey.isEmpty());
    EXPECT_TRUE(scripture.fixedVerseKey.isEmpty()) << "the core scripture dial shows the verse of the day";
}

} // namespace
} // namespace hl
