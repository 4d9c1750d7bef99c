/*
 * Tests SettingsStore as it loads persisted values from a key-value storage, writes each user
 * action back under its own key, picks a dial of the day, clamps picture placements, keeps layer
 * records in order with their unknown keys, and rebuilds the reminder schedule. The StoreTest
 * fixture gives every store the same in-memory storage, a manual clock, a notification layer over
 * a recording service and a scripted random source whose draws are counted. A test first builds a
 * store and loads it, and only then acts on it. loadedStore also clears the recorded writes and
 * notification calls after the load, so later checks see only what the test's own actions caused.
 */
#include "settings/settings_store.h"

#include "calendar/notifications.h"
#include "dial/dial_catalogue.h"
#include "i18n/catalogue.h"
#include "i18n/language_context.h"
#include "support/failing_storage.h"
#include "support/manual_clock.h"
#include "support/memory_storage.h"
#include "support/qt_printers.h"
#include "support/recording_notifications.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hl {
namespace {

// The six known layers in their fixed written order with their default states; the first-start
// test compares the written form against it, so the order is checked too.
const QString kDefaultLayers =
    QStringLiteral(R"({"season":false,"month":true,"date":true,"week":false,"prayer":true,"verse":true})");

// Every reminder built here falls on 2025-03-12 at 08:30. A repeat name that enumFromName does not
// know becomes Repeat::None, so "none" and any misspelt name give the same reminder.
Reminder reminder(const QString& id, const QString& title, const QString& repeat, bool notify)
{
    return {.id = id,
            .title = title,
            .date = QStringLiteral("2025-03-12"),
            .time = QStringLiteral("08:30"),
            .repeat = enumFromName<Repeat>(repeat).value_or(Repeat::None),
            .notify = notify};
}

// Fixture shared by every StoreTest case. m_store is declared last, so it is destroyed before the
// storage, clock and notification layer it was built with.
class StoreTest : public ::testing::Test {
protected:
    // Replaces any earlier store. The random source counts its draws in randomCalls and returns
    // whatever `random` holds at that moment, so a test can fix the draw and check how many were
    // made.
    SettingsStore& makeStore(KeyValueStorage& backing)
    {
        m_store = std::make_unique<SettingsStore>(backing, clock, layer, [this] {
            ++randomCalls;
            return random;
        });
        return *m_store;
    }
    SettingsStore& makeStore() { return makeStore(storage); }
    // Assigning to storage changes the contents of the same object makeStore passes on, so the new
    // store reads `stored`. Clearing writes and calls after the load leaves only the effects of
    // the test's own steps to check.
    SettingsStore& loadedStore(const QHash<QString, QString>& stored = {})
    {
        storage = test::MemoryStorage(stored);
        SettingsStore& store = makeStore();
        store.loadPersistedSettings();
        storage.clearWrites();
        service.calls.clear();
        return store;
    }
    // The loaded settings keep the clock's current time as their view date, so equality with the
    // defaults only holds once viewDate is set to clock.now().
    Settings defaultsNow() const
    {
        Settings s;
        s.viewDate = clock.now();
        return s;
    }

    // Reminder titles left empty are named in the interface language: English here.
    LanguageContext english{QStringLiteral("en")};
    // Today is 2025-03-09, so a stored randomFaceDate of "2025-03-08" is a past day and
    // "2025-03-09" is today.
    test::ManualClock clock{QDateTime(QDate(2025, 3, 9), QTime(10, 0))};
    test::RecordingNotifications service;
    // The recording service logs each call as text such as "cancelAll" or "schedule <title>" and
    // keeps the pending requests, which is how the tests see schedule rebuilds.
    NotificationLayer layer{service, clock};
    test::MemoryStorage storage;
    // Value the random source returns. The dial tests treat it as lying in [0, 1).
    double random = 0;
    int randomCalls = 0;

private:
    std::unique_ptr<SettingsStore> m_store;
};

// A first start has nothing stored. It keeps the defaults and writes nothing, but still clears the
// schedule.
TEST_F(StoreTest, FirstStartKeepsTheDefaultsAndWritesNothing)
{
    SettingsStore& store = makeStore();
    store.loadPersistedSettings();
    EXPECT_EQ(store.settings(), defaultsNow());
    EXPECT_EQ(store.settings().themeKey, "volcanic");
    EXPECT_EQ(store.settings().faceKey, "classic");
    EXPECT_EQ(layersToJson(store.settings().layers), kDefaultLayers);
    EXPECT_TRUE(storage.writes().isEmpty());
    EXPECT_EQ(service.calls, QStringList{"cancelAll"}) << "the load ends with a rebuild of the schedule";
}

// Each case loads a fresh store from only its stored values, so one bad value can be shown to cost
// just its own field.
TEST_F(StoreTest, LoadTakesEachStoredValueOnItsOwn)
{
    struct Case {
        const char* name;
        QHash<QString, QString> stored;
        // Starts from defaultsNow(), so a case with an empty lambda expects the value to have been
        // ignored.
        std::function<void(Settings&)> expect; ///< turns the defaults into the expected settings
    };
    const Case cases[] = {
        {.name = "only \"1\" turns the random dial on",
         .stored = {{"randomFace", "1"}, {"randomFaceDate", "2025-03-09"}, {"face", "apostle-peter"}},
         .expect =
             [](Settings& s) {
                 s.randomFace = true;
                 s.randomFaceDate = "2025-03-09";
                 s.faceKey = "apostle-peter";
             }},
        {.name = "\"0\"", .stored = {{"randomFace", "0"}}, .expect = [](Settings&) {}},
        {.name = "\"true\"", .stored = {{"randomFace", "true"}}, .expect = [](Settings&) {}},
        {.name = "reminders when closed: only \"0\" turns them off",
         .stored = {{"remindersWhenClosed", "0"}},
         .expect = [](Settings& s) { s.remindersWhenClosed = false; }},
        {.name = "reminders when closed: anything else leaves them on",
         .stored = {{"remindersWhenClosed", "no"}},
         .expect = [](Settings&) {}},
        {.name = "theme and dial are kept unvalidated; empty ones are not taken",
         .stored = {{"theme", "no-such-theme"}, {"face", "no-such-dial"}, {"randomFaceDate", ""}},
         .expect =
             [](Settings& s) {
                 s.themeKey = "no-such-theme";
                 s.faceKey = "no-such-dial";
             }},
        {.name = "empty theme and dial", .stored = {{"theme", ""}, {"face", ""}}, .expect = [](Settings&) {}},
        {.name = "stored layers override, the rest keep their defaults",
         .stored = {{"layers", R"({"week":true})"}},
         .expect = [](Settings& s) { s.layers.set(LayerKey::Week, true); }},
        {.name = "extra layer keys are kept in stored order, after the six",
         .stored = {{"layers", R"({"zeta":false,"month":false,"alpha":true,"w\u00e9ek":true})"}},
         .expect =
             [](Settings& s) {
                 s.layers.set(LayerKey::Month, false);
                 // Month is one of the six, so it overrides the default rather than joining the
                 // extras. Only unknown keys are kept, in the order they were stored.
                 s.layers.extras() = {{"zeta", "false"}, {"alpha", "true"}, {QString::fromUtf8("w\u00e9ek"), "true"}};
             }},
        {.name = "layers that are not an object",
         .stored = {{"layers", "[true]"}, {"theme", "ivory"}},
         .expect = [](Settings& s) { s.themeKey = "ivory"; }},
        {.name = "non-boolean layer values count as JavaScript counts them and keep their text",
         .stored = {{"layers", R"({"week":"yes","date":0,"verse":[],"month":null})"}},
         .expect =
             [](Settings& s) {
                 // "yes" and [] count as on, 0 and null as off. Each keeps its raw JSON text so it
                 // can be written back unchanged.
                 s.layers.setStored(LayerKey::Week, true, R"("yes")");
                 s.layers.setStored(LayerKey::Date, false, "0");
                 s.layers.setStored(LayerKey::Verse, true, "[]");
                 s.layers.setStored(LayerKey::Month, false, "null");
             }},
        {.name = "artXforms: entries read tolerantly and clamped",
         .stored =
             {{"artXforms",
               R"({"animal-lamb":{"scale":1.2,"offX":0,"offY":-0.1},"plant-vine":{"scale":5,"offY":"up"},)"
               R"("sym-dove":7})"}},
         .expect =
             [](Settings& s) {
                 // 1.2 is inside the allowed range and kept. The missing offX reads as 0.
                 s.artXforms["animal-lamb"] = {.scale = 1.2, .offX = 0, .offY = -0.1};
                 // Scale 5 is clamped to the upper bound 1.9, and offY "up" is not a number so it
                 // reads as 0. "sym-dove":7 is not an object, so it gives no entry at all.
                 s.artXforms["plant-vine"] = {.scale = 1.9, .offX = 0, .offY = 0};
             }},
        {.name = "artXforms that is a list", .stored = {{"artXforms", "[]"}}, .expect = [](Settings&) {}},
        {.name = "reminders that do not parse cost only the reminders",
         .stored = {{"reminders", R"([{"id":"a",)"}, {"theme", "ivory"}, {"face", "sym-dove"}},
         .expect =
             [](Settings& s) {
                 // A broken reminders text leaves the list empty while theme and face from the
                 // same storage are still taken.
                 s.themeKey = "ivory";
                 s.faceKey = "sym-dove";
             }},
        {.name = "church year: a tradition this version does not know is kept as stored",
         .stored = {{"tradition", "coptic"}, {"moreFeasts", "1"}, {"seasonRing", "church"}, {"hemisphere", "south"}},
         .expect =
             [](Settings& s) {
                 // The tradition is kept as text, so a later version can read it back. The other
                 // three only accept their known names.
                 s.tradition = "coptic";
                 s.moreFeasts = true;
                 s.seasonRing = SeasonRing::Church;
                 s.hemisphere = Hemisphere::South;
             }},
        {.name = "church year: unknown choices and a switch that is not \"1\" keep the defaults",
         .stored = {{"tradition", ""}, {"moreFeasts", "true"}, {"seasonRing", "Church"}, {"hemisphere", "east"}},
         .expect = [](Settings&) {}},
        {.name = "reminders that are not a list",
         .stored = {{"reminders", R"({"id":"a"})"}},
         .expect = [](Settings&) {}},
        {.name = "reminders are read item by item",
         .stored = {{"reminders",
                     R"([1,"x",null,{"id":"a","title":"Vespers","date":"2025-03-09","time":"18:00",)"
                     R"("repeat":"weekly","notify":true},{"id":7,"title":"Bare","notify":"yes"}])"}},
         .expect =
             [](Settings& s) {
                 // Entries that are not reminders are kept in place, to be written back as they were.
                 for (const char* opaque : {"1", R"("x")", "null"}) {
                     // Each opaque entry keeps only its raw text, so it stays in place in the list
                     // and is written back as it was.
                     Reminder kept;
                     kept.stored = QString::fromLatin1(opaque);
                     s.reminders.append(kept);
                 }
                 Reminder vespers{.id = "a",
                                  .title = "Vespers",
                                  .date = "2025-03-09",
                                  .time = "18:00",
                                  .repeat = Repeat::Weekly,
                                  .notify = true};
                 // Even a well-formed reminder remembers the exact text it was read from.
                 vespers.stored = R"({"id":"a","title":"Vespers","date":"2025-03-09","time":"18:00",)"
                                  R"("repeat":"weekly","notify":true})";
                 Reminder bare;
                 // The numeric id 7 still yields the id "7". Fields whose stored type is not the
                 // expected one keep their raw JSON in `kept`; the string title is not among them.
                 // Date and time are absent and stay empty.
                 bare.id = "7";
                 bare.title = "Bare";
                 bare.kept = {{"id", "7"}, {"notify", R"("yes")"}};
                 bare.stored = R"({"id":7,"title":"Bare","notify":"yes"})";
                 s.reminders << vespers << bare;
             }},
        {.name = "desk mode: its place, size, layering and opacity as stored",
         .stored = {{"deskMode", "1"},
                    {"deskSize", "420"},
                    {"deskPlace", R"({"x":-40,"y":1200})"},
                    {"deskAbove", "1"},
                    {"deskOpacity", "70"}},
         .expect =
             [](Settings& s) {
                 s.deskMode = true;
                 // 420 lies between the limits 160 and 600 that the desk actions below clamp to.
                 s.deskSize = 420;
                 s.deskPlace = QPoint(-40, 1200);
                 s.deskAbove = true;
                 s.deskOpacity = 70;
             }},
        {.name = "desk sizes out of range are brought into it",
         .stored = {{"deskSize", "5000"}},
         .expect = [](Settings& s) { s.deskSize = 600; }},
        {.name = "a corrupt desk value costs only its own field",
         .stored = {{"deskSize", "big"},
                    {"deskPlace", R"({"x":10.5,"y":3})"},
                    {"deskOpacity", "3"},
                    {"deskMode", "1"},
                    {"theme", "ivory"}},
         .expect =
             [](Settings& s) {
                 // "big" is not a number, an x of 10.5 is not a whole number and opacity 3 is not
                 // taken, so those three fields keep their defaults. deskMode and theme from the
                 // same storage still load.
                 s.deskMode = true;
                 s.themeKey = "ivory";
             }},
        {.name = "a desk place that is not a record",
         .stored = {{"deskPlace", "[1,2]"}, {"deskSize", "160"}},
         .expect = [](Settings& s) { s.deskSize = 160; }},
    };
    // The layer JSON is compared as well, because it also checks the written order and the kept
    // raw text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore& store = loadedStore(c.stored);
        Settings expected = defaultsNow();
        c.expect(expected);
        EXPECT_EQ(store.settings(), expected);
        EXPECT_EQ(layersToJson(store.settings().layers), layersToJson(expected.layers));
    }
}

// Found by fuzzing the loader: a record of many unknown keys once took seconds, every key searched for
// among those already merged.
TEST_F(StoreTest, LayersWithManyUnknownKeysKeepThemAllInOrder)
{
    // 30000 unknown keys alternate 0 for even i and true for odd i, with one known key at the end.
    // Per the note above, the load must stay fast at this size.
    QString text = QStringLiteral("{");
    for (int i = 0; i < 30000; ++i)
        text += QStringLiteral("\"k%1\":%2,").arg(i).arg(i % 2 ? "true" : "0");
    text += QStringLiteral("\"week\":true}");
    SettingsStore& store = loadedStore({{"layers", text}});
    const auto& extras = store.settings().layers.extras();
    ASSERT_EQ(extras.size(), 30000u);
    // 29999 is odd, so its value is "true", and it is the last extra because stored order is kept.
    EXPECT_EQ(extras[29999], (std::pair<QString, QString>{"k29999", "true"}));
    EXPECT_TRUE(store.settings().layers.isOn(LayerKey::Week));
    // Toggling any layer writes the whole record. The extras follow the six known keys, so the
    // text ends with k29998 (even, so 0) and k29999 (true).
    store.toggleLayer(LayerKey::Season);
    EXPECT_TRUE(storage.get("layers")->endsWith(QStringLiteral("\"k29998\":0,\"k29999\":true}")));
}

// Three stored values must arrive as a single change signal whose flags combine all three fields.
TEST_F(StoreTest, LoadAppliesTheStoredValuesInOneUpdate)
{
    storage = test::MemoryStorage({{"theme", "ivory"}, {"face", "sym-dove"}, {"layers", R"({"week":true})"}});
    SettingsStore& store = makeStore();
    QSignalSpy changed(&store, &SettingsStore::changed);
    store.loadPersistedSettings();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<SettingsFields>(),
              SettingsField::Theme | SettingsField::Face | SettingsField::Layers);

    // The second load comes after a user action and must leave that action's result in place.
    store.setTheme("dawn");
    store.loadPersistedSettings();
    EXPECT_EQ(store.settings().themeKey, "dawn") << "a second load must not undo what the user did since";
}

TEST_F(StoreTest, DialOfTheDayIsPickedOncePerDayAndNeverTheCurrentDial)
{
    const QStringList& ids = allDialIds();
    ASSERT_EQ(ids.size(), 84);
    // The cases fit an index of floor(r × count) into the dial list with the current dial removed.
    // With ids.at(5) current, r = 5.5/83 gives floor(5.5) = 5, which is ids.at(6) once ids.at(5)
    // is gone. r = 4.5/83 gives 4, which is ids.at(4).
    const int n = 83; // the current dial is left out
    struct Case {
        QString current;
        double r;
        QString picked;
    };
    const Case cases[] = {
        {.current = ids.first(), .r = 0, .picked = ids.at(1)},
        {.current = ids.at(5), .r = 5.5 / n, .picked = ids.at(6)},
        {.current = ids.at(5), .r = 4.5 / n, .picked = ids.at(4)},
        {.current = ids.last(), .r = std::nextafter(1.0, 0.0), .picked = ids.at(82)},
        {.current = "no-such-dial", .r = std::nextafter(1.0, 0.0), .picked = ids.last()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.toStdString() + " r=" + std::to_string(c.r));
        // The stored date is yesterday, so every load must draw exactly once and set the date to
        // today.
        random = c.r;
        randomCalls = 0;
        SettingsStore& store =
            loadedStore({{"randomFace", "1"}, {"randomFaceDate", "2025-03-08"}, {"face", c.current}});
        EXPECT_EQ(store.settings().faceKey, c.picked);
        EXPECT_EQ(store.settings().randomFaceDate, "2025-03-09");
        EXPECT_EQ(randomCalls, 1);
    }

    // Stored as written by the previous start: today's dial stays, nothing is rewritten.
    storage =
        test::MemoryStorage({{"randomFace", "1"}, {"randomFaceDate", "2025-03-09"}, {"face", "sym-dove"}});
    SettingsStore& store = makeStore();
    store.loadPersistedSettings();
    EXPECT_EQ(store.settings().faceKey, "sym-dove");
    EXPECT_TRUE(storage.writes().isEmpty());
}

// Many values are stored but only the two changed by the dial of the day may be written back.
TEST_F(StoreTest, LoadRewritesOnlyTheNewDialOfTheDay)
{
    const QHash<QString, QString> stored = {
        {"theme", "ivory"},           {"face", "classic"}, {"layers", R"({"week":true})"},
        {"artXforms", R"({"x":{}})"}, {"randomFace", "1"}, {"randomFaceDate", "2025-03-08"},
        {"reminders", "[]"},          {"appLang", "de"}};
    storage = test::MemoryStorage(stored);
    SettingsStore& store = makeStore();
    store.loadPersistedSettings();
    EXPECT_EQ(storage.writes(), (QStringList{"face", "randomFaceDate"}));
    EXPECT_EQ(storage.get("face"), store.settings().faceKey);
    EXPECT_EQ(storage.get("randomFaceDate"), "2025-03-09");
    // The store clamps the empty placement in memory, but the stored text is left as it was
    // because artXforms is never written here.
    EXPECT_EQ(storage.get("artXforms"), R"({"x":{}})") << "the unclamped, unwritten original stays";
}

TEST_F(StoreTest, DeskActionsStoreTheirFieldAndKeepItInRange)
{
    SettingsStore& store = loadedStore();
    std::vector<SettingsFields> changes;
    QObject::connect(&store, &SettingsStore::changed, [&](SettingsFields f) { changes.push_back(f); });
    store.setDeskMode(true);
    // 100 is below the range and is stored as 160. The later 601 is stored as 600.
    store.setDeskSize(100);
    EXPECT_EQ(storage.get("deskSize"), "160");
    store.setDeskSize(601);
    EXPECT_EQ(storage.get("deskSize"), "600");
    store.setDeskPlace(QPoint(12, -3));
    store.setDeskAbove(true);
    store.setDeskOpacity(85);
    // An opacity that is not an offered step is ignored. The stored value stays 85 and no change
    // is signalled, so the list below holds one DeskOpacity and two DeskSize entries.
    store.setDeskOpacity(40); // not an offered step
    EXPECT_EQ(storage.get("deskMode"), "1");
    EXPECT_EQ(storage.get("deskPlace"), R"({"x":12,"y":-3})");
    EXPECT_EQ(storage.get("deskAbove"), "1");
    EXPECT_EQ(storage.get("deskOpacity"), "85");
    EXPECT_EQ(changes, (std::vector<SettingsFields>{SettingsField::DeskMode, SettingsField::DeskSize,
                                                    SettingsField::DeskSize, SettingsField::DeskPlace,
                                                    SettingsField::DeskAbove, SettingsField::DeskOpacity}));

    // What was written is what the next start reads.
    QHash<QString, QString> written;
    // Feeds the written texts into a fresh load, which shows that the stored format reads back
    // into the same values.
    for (const char* key : {"deskMode", "deskSize", "deskPlace", "deskAbove", "deskOpacity"})
        written.insert(QString::fromLatin1(key), storage.get(QString::fromLatin1(key)).value_or(QString()));
    SettingsStore& next = loadedStore(written);
    EXPECT_TRUE(next.settings().deskMode);
    EXPECT_EQ(next.settings().deskSize, 600);
    EXPECT_EQ(next.settings().deskPlace, QPoint(12, -3));
    EXPECT_TRUE(next.settings().deskAbove);
    EXPECT_EQ(next.settings().deskOpacity, 85);
}

TEST_F(StoreTest, RemindersWhenClosedIsStoredAndAnnounced)
{
    SettingsStore& store = loadedStore();
    EXPECT_TRUE(store.settings().remindersWhenClosed) << "on until switched off";
    std::vector<SettingsFields> changes;
    QObject::connect(&store, &SettingsStore::changed, [&](SettingsFields f) { changes.push_back(f); });
    // Stored as "0" or "1" like the other switches, and announced each time even though no
    // reminder changes.
    store.setRemindersWhenClosed(false);
    EXPECT_EQ(storage.get("remindersWhenClosed"), "0");
    store.setRemindersWhenClosed(true);
    EXPECT_EQ(storage.get("remindersWhenClosed"), "1");
    EXPECT_EQ(changes, (std::vector<SettingsFields>{SettingsField::RemindersWhenClosed,
                                                    SettingsField::RemindersWhenClosed}));
    EXPECT_TRUE(service.calls.isEmpty()) << "the schedule is not rebuilt for it";
}

TEST_F(StoreTest, RandomDialSwitchedOnPicksOnlyOnceADay)
{
    SettingsStore& store = loadedStore();
    // Switching on writes the switch first, then the picked dial and today's date.
    store.setRandomFace(true);
    EXPECT_EQ(storage.writes(), (QStringList{"randomFace", "face", "randomFaceDate"}));
    EXPECT_EQ(storage.get("randomFace"), "1");
    const QString picked = store.settings().faceKey;
    EXPECT_NE(picked, "classic");

    store.setRandomFace(false);
    EXPECT_EQ(storage.get("randomFace"), "0");
    // The date is already today, so no new draw is made and randomCalls stays at 1.
    store.setRandomFace(true);
    store.maybeRotateFace();
    EXPECT_EQ(store.settings().faceKey, picked) << "switching off and on the same day does not pick again";
    EXPECT_EQ(randomCalls, 1);

    store.setFace("sym-dove"); // a dial chosen by hand stays the choice for the day
    store.maybeRotateFace();
    EXPECT_EQ(store.settings().faceKey, "sym-dove");

    // One day later the date differs, so the hand-picked dial is replaced and the new date is
    // stored.
    clock.advance(24 * 3600 * 1000);
    store.maybeRotateFace();
    EXPECT_NE(store.settings().faceKey, "sym-dove");
    EXPECT_EQ(store.settings().randomFaceDate, "2025-03-10");
}

TEST_F(StoreTest, ArtTransformIsClampedAndKeptPerDial)
{
    SettingsStore& store = loadedStore();
    store.setFace("animal-lamb");
    struct Case {
        ArtTransformPatch patch;
        ArtTransform expected;
    };
    // A NaN in a patch is not taken: the fifth case keeps the scale at 0.5 while offX still
    // changes.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {.patch = {.scale = 2.5}, .expected = {.scale = 1.9, .offX = 0, .offY = 0}},
        {.patch = {.offX = -0.8}, .expected = {.scale = 1.9, .offX = -0.5, .offY = 0}},
        {.patch = {.offY = 0.25}, .expected = {.scale = 1.9, .offX = -0.5, .offY = 0.25}},
        {.patch = {.scale = 0.1, .offX = 0.75, .offY = -3},
         .expected = {.scale = 0.5, .offX = 0.5, .offY = -0.5}},
        {.patch = {.scale = nan, .offX = 0.1}, .expected = {.scale = 0.5, .offX = 0.1, .offY = -0.5}},
    };
    for (const Case& c : cases) {
        store.setArtXform(c.patch);
        EXPECT_EQ(store.currentArtXform(), c.expected);
    }
    EXPECT_EQ(storage.get("artXforms"), R"({"animal-lamb":{"scale":0.5,"offX":0.1,"offY":-0.5}})");

    store.setFace("plant-vine");
    // A dial without an entry shows the default placement.
    EXPECT_EQ(store.currentArtXform(), ArtTransform{}) << "another dial has its own placement";
    store.setArtXform({.scale = 1.2});
    EXPECT_EQ(
        storage.get("artXforms"),
        R"({"animal-lamb":{"scale":0.5,"offX":0.1,"offY":-0.5},"plant-vine":{"scale":1.2,"offX":0,"offY":0}})");

    // Resetting removes plant-vine's entry, which is why only animal-lamb remains in the stored
    // map below.
    store.resetArtXform();
    store.setFace("sym-dove");
    storage.clearWrites();
    store.resetArtXform(); // nothing to remove: the unchanged map is still written
    EXPECT_EQ(storage.writes(), QStringList{"artXforms"});
    EXPECT_EQ(storage.get("artXforms"), R"({"animal-lamb":{"scale":0.5,"offX":0.1,"offY":-0.5}})");

    // A drag moves the picture in memory and writes only when asked.
    storage.clearWrites();
    // With false the change stays in memory. persistArtXforms then writes the whole map once, and
    // the entry shows sym-dove's default scale of 1.
    store.setArtXform({.offX = 0.2}, false);
    store.setArtXform({.offX = 0.3}, false);
    EXPECT_EQ(store.currentArtXform().offX, 0.3);
    EXPECT_TRUE(storage.writes().isEmpty());
    store.persistArtXforms();
    EXPECT_EQ(storage.writes(), QStringList{"artXforms"});
    EXPECT_TRUE(storage.get("artXforms")->contains(R"("sym-dove":{"scale":1,"offX":0.3,"offY":0})"));
}

TEST_F(StoreTest, ToggleLayerWritesTheWholeRecordInOrder)
{
    // The stored record mixes a nested extra, a falsy number and a truthy string. Its text,
    // spacing included, is what the writes below must preserve.
    SettingsStore& store = loadedStore({{"layers", R"({"zeta":{"b":1, "a":2},"date":0,"week":"yes"})"}});
    QSignalSpy changed(&store, &SettingsStore::changed);
    store.toggleLayer(LayerKey::Month);
    EXPECT_EQ(storage.get("layers"), R"({"season":false,"month":false,"date":0,"week":"yes","prayer":true,)"
                                     R"("verse":true,"zeta":{"b":1, "a":2}})")
        << "what the record held that is not a boolean is written back as it was";
    // Toggling flips the counted state and stores a real boolean from then on: "yes" becomes false
    // and 0 becomes true.
    store.toggleLayer(LayerKey::Week); // "yes" counted as on
    store.toggleLayer(LayerKey::Date); // 0 counted as off
    EXPECT_EQ(storage.get("layers"), R"({"season":false,"month":false,"date":true,"week":false,"prayer":true,)"
                                     R"("verse":true,"zeta":{"b":1, "a":2}})");
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).value<SettingsFields>(), SettingsFields(SettingsField::Layers));

    // Changing the shown date updates the settings but writes nothing, so the three layer writes
    // remain the only ones.
    store.setViewDate(QDateTime(QDate(2025, 12, 25), QTime(0, 0)));
    EXPECT_EQ(store.settings().viewDate, QDateTime(QDate(2025, 12, 25), QTime(0, 0)));
    EXPECT_EQ(storage.writes().count("layers"), 3);
    EXPECT_EQ(storage.writes().size(), 3) << "the shown date is not stored";
}

TEST_F(StoreTest, ChurchYearChoicesAreStoredByName)
{
    // An unknown stored tradition is kept, but the calendar choices treat it as the default.
    SettingsStore& store = loadedStore({{"tradition", "coptic"}});
    EXPECT_EQ(calendarChoices(store.settings()), CalendarChoices{}) << "an unknown tradition shows the Western year";
    QSignalSpy changed(&store, &SettingsStore::changed);

    // Each choice is written under its own key by name, and the unknown tradition is left as
    // stored until it is set.
    store.setMoreFeasts(true);
    store.setSeasonRing(SeasonRing::Church);
    store.setHemisphere(Hemisphere::South);
    EXPECT_EQ(storage.writes(), (QStringList{"moreFeasts", "seasonRing", "hemisphere"}));
    EXPECT_EQ(storage.get("tradition"), "coptic") << "the other choices leave the stored tradition alone";
    EXPECT_EQ(storage.get("moreFeasts"), "1");
    EXPECT_EQ(storage.get("seasonRing"), "church");
    EXPECT_EQ(storage.get("hemisphere"), "south");

    // Once a known tradition is set, the choices report it along with the three choices set above.
    store.setTradition(Tradition::OrthodoxOld);
    EXPECT_EQ(storage.get("tradition"), "orthodox-old");
    EXPECT_EQ(calendarChoices(store.settings()), (CalendarChoices{.tradition = Tradition::OrthodoxOld,
                                                                  .moreFeasts = true,
                                                                  .seasonRing = SeasonRing::Church,
                                                                  .hemisphere = Hemisphere::South}));
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed.at(3).at(0).value<SettingsFields>(), SettingsFields(SettingsField::Tradition));
    // Tradition belongs to the calendar fields, so a change to it counts as a calendar change.
    EXPECT_TRUE(kCalendarFields.testFlag(SettingsField::Tradition));

    store.setMoreFeasts(false);
    store.setSeasonRing(SeasonRing::Nature);
    EXPECT_EQ(storage.get("moreFeasts"), "0");
    EXPECT_EQ(storage.get("seasonRing"), "nature");
}

TEST_F(StoreTest, ReminderActionsWriteTheListAndRebuildTheSchedule)
{
    SettingsStore& store = loadedStore();
    // Each add writes the whole list and rebuilds the schedule by cancelling everything and then
    // scheduling only reminders with notify set, so Quiet never appears in the calls.
    store.addReminder(reminder("a", "Matins", "weekly", true));
    store.addReminder(reminder("b", "Quiet", "daily", false));
    EXPECT_EQ(
        storage.get("reminders"),
        R"([{"id":"a","title":"Matins","date":"2025-03-12","time":"08:30","repeat":"weekly","notify":true},)"
        R"({"id":"b","title":"Quiet","date":"2025-03-12","time":"08:30","repeat":"daily","notify":false}])");
    EXPECT_EQ(service.calls, (QStringList{"cancelAll", "schedule Matins", "cancelAll", "schedule Matins"}));
    ASSERT_EQ(service.pending.size(), 1u);
    EXPECT_EQ(service.pending[0].trigger.type, TriggerType::Weekly);
    EXPECT_EQ(service.pending[0].trigger.weekday, 4) << "12 March 2025 is a Wednesday";

    service.calls.clear();
    // The patch leaves out the date, so the reminder keeps 2025-03-12. The monthly trigger then
    // fires on day 12 at hour 21.
    store.updateReminder("b", {.title = "", .time = "21:05", .repeat = Repeat::Monthly, .notify = true});
    EXPECT_EQ(store.settings().reminders.at(1), (Reminder{.id = "b",
                                                          .title = "",
                                                          .date = "2025-03-12",
                                                          .time = "21:05",
                                                          .repeat = Repeat::Monthly,
                                                          .notify = true}));
    EXPECT_EQ(service.calls, (QStringList{"cancelAll", "schedule Matins", "schedule New reminder"}))
        << "an emptied title is kept empty and notified as \"New reminder\"";
    EXPECT_EQ(service.pending.back().trigger.day, 12);
    EXPECT_EQ(service.pending.back().trigger.hour, 21);

    // Deleting rebuilds too, leaving only the renamed reminder pending.
    store.deleteReminder("a");
    EXPECT_EQ(store.settings().reminders.size(), 1);
    EXPECT_EQ(service.pendingTitles(), QStringList{"New reminder"});

    // Ids that match nothing change nothing, yet the list is written and the schedule rebuilt.
    QSignalSpy changed(&store, &SettingsStore::changed);
    storage.clearWrites();
    service.calls.clear();
    store.deleteReminder("zzz");
    store.updateReminder("zzz", {.title = "x"});
    EXPECT_EQ(storage.writes(), (QStringList{"reminders", "reminders"}));
    EXPECT_EQ(service.calls.count("cancelAll"), 2);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(StoreTest, FailedSchedulingStopsTheRebuildQuietly)
{
    SettingsStore& store = loadedStore();
    store.addReminder(reminder("a", "First", "daily", true));
    store.addReminder(reminder("b", "Second", "daily", true));
    // From here the second scheduling call fails. The next rebuild schedules First, fails on
    // Second and never tries Third.
    service.failOnScheduleCall(2);
    QSignalSpy changed(&store, &SettingsStore::changed);
    store.addReminder(reminder("c", "Third", "daily", true));
    EXPECT_EQ(service.pendingTitles(), QStringList{"First"}) << "the third stays unscheduled";
    EXPECT_FALSE(service.calls.contains("schedule Third"));
    // The list, its write and the single change signal do not depend on scheduling succeeding.
    EXPECT_EQ(store.settings().reminders.size(), 3) << "the action itself is unaffected";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(storage.get("reminders")->contains(R"("id":"c")"));
}

TEST_F(StoreTest, RemindersMadeInOneMillisecondGetDifferentIds)
{
    // A reminder is already stored before new ids are made, and the clock never moves during the
    // test.
    SettingsStore& store = loadedStore({{"reminders", R"([{"id":"m7l1k1a1"}])"}});
    const qint64 now = clock.epochMs();
    // Each new id is the current epoch milliseconds in base 36. A second call in the same
    // millisecond moves on by one, so the two ids differ.
    const QString first = store.newReminderId();
    const QString second = store.newReminderId();
    EXPECT_EQ(first, QString::number(now, 36)) << "base 36 of the creation moment";
    EXPECT_EQ(second, QString::number(now + 1, 36));

    store.addReminder(reminder(first, "One", "none", false));
    // Adding an existing id, or an empty one, still gives each reminder an id of its own near the
    // creation moment. The three new ids are checked to lie within 10 ms of now.
    store.addReminder(reminder(first, "Two", "none", false)); // the same id again: the store moves it on
    store.addReminder(reminder("", "Three", "none", false));
    QStringList ids;
    for (const Reminder& r : store.settings().reminders)
        ids << r.id;
    EXPECT_EQ(ids.size(), 4);
    EXPECT_EQ(ids.removeDuplicates(), 0) << ids.join(u' ').toStdString();
    for (const QString& id : ids.mid(1)) {
        bool ok = false;
        EXPECT_LT(std::abs(id.toLongLong(&ok, 36) - now), 10) << id.toStdString();
        EXPECT_TRUE(ok);
    }

    // Deleting by id removes only one reminder, so the twin from the same millisecond stays.
    store.deleteReminder(first);
    EXPECT_EQ(store.settings().reminders.size(), 3) << "deleting one reminder leaves its twin of the same ms";
}

TEST_F(StoreTest, StorageThatFailsLeavesDefaultsAndKeepsChangesForTheRun)
{
    // Storage that fails on every read and write. The load falls back to defaults and the actions
    // still work in memory.
    test::FailingStorage failing;
    SettingsStore& store = makeStore(failing);
    store.loadPersistedSettings();
    EXPECT_EQ(store.settings(), defaultsNow());

    store.setTheme("ivory");
    store.toggleLayer(LayerKey::Week);
    store.addReminder(reminder("a", "Kept", "daily", true));
    EXPECT_EQ(store.settings().themeKey, "ivory");
    EXPECT_TRUE(store.settings().layers.isOn(LayerKey::Week));
    EXPECT_EQ(store.settings().reminders.size(), 1);
    // Each action still attempts its own write once, in the order the actions ran, and the
    // schedule is built regardless.
    EXPECT_EQ(failing.attemptedWrites(), (QStringList{"theme", "layers", "reminders"}));
    EXPECT_EQ(service.pendingTitles(), QStringList{"Kept"});
}

// Checks that the save-failure title has English text and that each write failure other than None
// maps to a message key with English text.
TEST(SaveFailureNotice, EveryReasonHasItsOwnMessage)
{
    EXPECT_TRUE(lookupPath(catalogue(u"en"), QString::fromLatin1(SettingsStore::kSaveFailedTitleKey)));
    EXPECT_TRUE(SettingsStore::saveFailedMessageKey(WriteFailure::None).isEmpty()) << "nothing to say";
    QSet<QString> messages;
    for (const auto& row : enumValues<WriteFailure>()) {
        if (row.value == WriteFailure::None) continue;
        const QString key = SettingsStore::saveFailedMessageKey(row.value);
        SCOPED_TRACE(key.toStdString());
        const std::optional<QJsonValue> text = lookupPath(catalogue(u"en"), key);
        ASSERT_TRUE(text && text->isString());
        messages.insert(text->toString());
    }
    // Four distinct texts must result, so no two reasons share a message.
    EXPECT_EQ(messages.size(), 4) << "no room, no permission, no folder and the rest each say what failed";
}

} // namespace
} // namespace hl
