/*
 * Checks withIniValue, which edits one key's line in existing INI bytes, and iniFile, which writes
 * a whole file from key/value pairs, by reading each result back through QSettings in IniFormat.
 * The fixture writes every text to a new numbered file before reading it, so no earlier read of a
 * path leaks into a later check. One test runs awkward texts through both writers. Another
 * compares the exact bytes after an edit and that QSettings sees only the edited key change. The
 * last covers edits refused with no result, and how iniFile writes sections.
 */
#include "platform/ini_file.h"

#include "support/qt_printers.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace hl {
namespace {

// QSettings is the reader every other part of the program, and earlier versions, rely on: what it finds in
// a file is what the file says.
class IniFileTest : public ::testing::Test {
protected:
    // Every file goes into this folder, so a folder that could not be made stops the test before
    // any write.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Every distinct text goes to a file of its own: QSettings keeps what it read of a path for the process.
    QMap<QString, QVariant> readBack(const QByteArray& bytes)
    {
        // files starts at 0 and is bumped first, so the names run f1.conf, f2.conf and on; a
        // single case calls this up to twice.
        const QString path = dir.filePath(QStringLiteral("f%1.conf").arg(++files));
        QFile file(path);
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // yields a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QSettings settings(path, QSettings::IniFormat);
        QMap<QString, QVariant> values;
        // allKeys gives keys outside the general section as group/key, as in extra/k, so the map
        // holds every section's keys at once.
        for (const QString& key : settings.allKeys())
            values.insert(key, settings.value(key));
        return values;
    }

    QTemporaryDir dir;
    int files = 0;
};

TEST_F(IniFileTest, EveryTextReadsBackExactly)
{
    // The hex escapes are split across literals so the characters after them, a and 9F, stay text
    // instead of being read into the escape. The NUL case passes a length of 12 (3 + 1 + 8),
    // because without it the string would end at the NUL.
    const QString texts[] = {
        QStringLiteral("volcanic"),
        QString(),
        QStringLiteral(" leading and trailing "),
        QStringLiteral("a,b"),
        QStringLiteral("x=1; y=2"),
        QStringLiteral("quote \" and back\\slash"),
        QStringLiteral("line\nbreak\r\nand\ttab"),
        QString::fromUtf16(u"\x01"
                           "a\x1f"
                           "9F control then hex digits"),
        QString::fromUtf16(u"nul\0"
                           "7 inside",
                           12),
        QStringLiteral("@at the start"),
        QStringLiteral("@@two"),
        QStringLiteral("@Invalid()"),
        QStringLiteral("@ByteArray(x)"),
        QString::fromUtf16(u"\u665a\u7977 \u271d \U0001F54A \u00e9 \u007f"),
        QStringLiteral(R"([{"id":"m7l1k1a1","title":"Pray, \"now\"; x=1 \\","date":"2025-03-12"}])"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // An empty file is edited, so the value goes through the same quoting as an edit of a real
        // file.
        const std::optional<QByteArray> edited = withIniValue({}, QStringLiteral("k"), text);
        ASSERT_TRUE(edited);
        const QMap<QString, QVariant> values = readBack(*edited);
        ASSERT_TRUE(values.contains(QStringLiteral("k")));
        // The type is checked as well as the text: QSettings can read an unquoted a,b as a list
        // and a value starting with @ as another type, so a string here shows the writer quoted
        // such texts.
        EXPECT_EQ(values.value(QStringLiteral("k")).typeId(), QMetaType::QString);
        EXPECT_EQ(values.value(QStringLiteral("k")).toString(), text);
        // The same text written by iniFile from a one-entry map must read back alike.
        EXPECT_EQ(readBack(iniFile({{QStringLiteral("k"), text}})).value(QStringLiteral("k")).toString(),
                  text);
    }
}

TEST_F(IniFileTest, AnEditChangesOnlyTheLineOfItsKey)
{
    struct Case {
        const char* name;
        std::string before;
        const char* key;
        const char* value;
        std::string after;
    };
    // In each expected text only the key's own line is new or changed. A comment after the value
    // stays behind the new value, and a new key goes after its section's last key line and before
    // any blank line. A missing general section goes first, after a byte order mark. Of two lines
    // for one key, only the last changes.
    const Case cases[] = {
        {.name = "comments stay",
         .before = "; mine\n[General]\n; favourite\ntheme=ivory\nface=classic\n",
         .key = "theme",
         .value = "dawn",
         .after = "; mine\n[General]\n; favourite\ntheme=dawn\nface=classic\n"},
        {.name = "a comment after the value stays",
         .before = "[General]\ntheme = ivory ; favourite\n",
         .key = "theme",
         .value = "dawn",
         .after = "[General]\ntheme=dawn; favourite\n"},
        {.name = "a new key follows the section's last",
         .before = "[General]\ntheme=ivory ; favourite\n\n[extra]\nk=v\n",
         .key = "face",
         .value = "sym-dove",
         .after = "[General]\ntheme=ivory ; favourite\nface=sym-dove\n\n[extra]\nk=v\n"},
        {.name = "keys before any header are the general section's",
         .before = "theme=ivory\n[extra]\nk=v\n",
         .key = "face",
         .value = "sym-dove",
         .after = "theme=ivory\nface=sym-dove\n[extra]\nk=v\n"},
        {.name = "an empty general section",
         .before = "[General]\n[extra]\nk=v\n",
         .key = "face",
         .value = "sym-dove",
         .after = "[General]\nface=sym-dove\n[extra]\nk=v\n"},
        {.name = "no general section",
         .before = "; note\n[extra]\ntheme=x\n",
         .key = "theme",
         .value = "dawn",
         .after = "[General]\ntheme=dawn\n\n; note\n[extra]\ntheme=x\n"},
        {.name = "a section named General is not the general one",
         .before = "[%General]\ntheme=x\n",
         .key = "theme",
         .value = "dawn",
         .after = "[General]\ntheme=dawn\n\n[%General]\ntheme=x\n"},
        {.name = "the header in any case",
         .before = "[general]\ntheme=x\n[extra]\ntheme=y\n",
         .key = "theme",
         .value = "dawn",
         .after = "[general]\ntheme=dawn\n[extra]\ntheme=y\n"},
        {.name = "the last of two lines is the one read",
         .before = "theme=a\ntheme=b\n",
         .key = "theme",
         .value = "dawn",
         .after = "theme=a\ntheme=dawn\n"},
        {.name = "a value over several lines goes whole",
         .before = "reminders=\"[1,\n2]\"\nlong=a\\\nb\ntheme=x\n",
         .key = "reminders",
         .value = "[]",
         .after = "reminders=[]\nlong=a\\\nb\ntheme=x\n"},
        {.name = "no line break at the end",
         .before = "theme=ivory",
         .key = "face",
         .value = "sym-dove",
         .after = "theme=ivory\nface=sym-dove\n"},
        {.name = "Windows line breaks and broken UTF-8 elsewhere",
         .before = "[General]\r\nnote=\xff\xfe\r\ntheme=ivory\r\n",
         .key = "theme",
         .value = "dawn",
         .after = "[General]\r\nnote=\xff\xfe\r\ntheme=dawn\r\n"},
        {.name = "a byte order mark stays first",
         .before = "\xef\xbb\xbf; note\n",
         .key = "face",
         .value = "sym-dove",
         .after = "\xef\xbb\xbf[General]\nface=sym-dove\n\n; note\n"},
        {.name = "an empty file",
         .before = "",
         .key = "theme",
         .value = "dawn",
         .after = "[General]\ntheme=dawn\n"},
    };
    // Each case checks the exact bytes first, then what QSettings makes of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = QByteArray::fromStdString(c.before);
        const QString key = QString::fromLatin1(c.key);
        const std::optional<QByteArray> after = withIniValue(before, key, QString::fromUtf8(c.value));
        ASSERT_TRUE(after);
        EXPECT_EQ(after->toStdString(), c.after);

        // Read as QSettings reads it, only the one key differs.
        QMap<QString, QVariant> expected = readBack(before);
        // Starting from what QSettings read in the old bytes, only the edited key is set, so a key
        // lost, added or changed elsewhere by the edit makes the maps differ.
        expected.insert(key, QString::fromUtf8(c.value));
        EXPECT_EQ(readBack(*after), expected);
    }
}

TEST_F(IniFileTest, EditThatWouldNotReadBackIsRefused)
{
    // Inside an open quotation mark, a line added at the end would become part of the value before it.
    EXPECT_FALSE(withIniValue("theme=\"ivory\n", QStringLiteral("face"), QStringLiteral("sym-dove")));
    // A key with a slash names a group rather than a general key, and the edit refuses it even on
    // an empty file.
    EXPECT_FALSE(withIniValue("", QStringLiteral("group/key"), QStringLiteral("v")));

    // Three keys: one in the general section, one in extra, and one in a group spelt general,
    // which must stay apart from the general section.
    const QByteArray whole = iniFile({{QStringLiteral("theme"), QStringLiteral("dawn")},
                                      {QStringLiteral("extra/k"), QStringLiteral("a, b")},
                                      {QStringLiteral("general/k"), QStringLiteral("c")}});
    // The group spelt general is written as [%General], apart from [General]; a blank line ends
    // each section, and a b with a comma between is quoted.
    EXPECT_EQ(whole.toStdString(), "[General]\ntheme=dawn\n\n[extra]\nk=\"a, b\"\n\n[%General]\nk=c\n");
    const QMap<QString, QVariant> read = readBack(whole);
    EXPECT_EQ(read.value(QStringLiteral("extra/k")).toString(), "a, b");
    // Read back, the [%General] section gives the key General/k, not a key of the general section.
    EXPECT_EQ(read.value(QStringLiteral("General/k")).toString(), "c");
}

} // namespace
} // namespace hl
