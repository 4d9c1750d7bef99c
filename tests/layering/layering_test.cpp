// The folders of src/ are layers whose order src/layers.txt writes down once: a folder includes only itself and
// folders on earlier lines, and folders on one line include neither each other; a file includes only files of
// its own library and of those it builds on. This reads every #include of the tree and names each one that
// breaks the order.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

/// What layers.txt says: each folder's line (its layer) and library, the files moved into another library,
/// and what each library builds on, directly or through another.
struct Layers {
    QHash<QString, int> rank;
    QHash<QString, QString> library;   ///< folder, or folder/name of a moved file pair -> its library
    QHash<QString, QSet<QString>> uses; ///< library -> the libraries it builds on

    /// The library of `stem` (a path under src/ without its extension).
    QString libraryOf(const QString& stem) const
    {
        return library.value(stem, library.value(stem.section(u'/', 0, 0)));
    }
};

Layers readLayers(const QString& text)
{
    Layers layers;
    int line = 0;
    for (const QString& raw : text.split(u'\n')) {
        const QString l = raw.trimmed();
        if (l.isEmpty() || l.startsWith(u'#') || l.startsWith(u'>')) continue;
        if (l.startsWith(QStringLiteral("libraries:"))) {
            for (const QString& entry : l.mid(10).split(u' ', Qt::SkipEmptyParts)) {
                QSet<QString>& uses = layers.uses[entry.section(u':', 0, 0)];
                for (const QString& base : entry.section(u':', 1).split(u',', Qt::SkipEmptyParts))
                    uses.insert(base);
            }
            continue;
        }
        ++line;
        for (const QString& entry : l.split(u' ', Qt::SkipEmptyParts)) {
            const QString name = entry.section(u':', 0, 0);
            layers.library.insert(name, entry.section(u':', 1));
            if (!name.contains(u'/')) layers.rank.insert(name, line);
        }
    }
    // Through another: base under core under cli is a base of cli too.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = layers.uses.begin(); it != layers.uses.end(); ++it)
            for (const QString& base : QSet<QString>(it.value()))
                for (const QString& further : layers.uses.value(base))
                    if (!it.value().contains(further)) {
                        it.value().insert(further);
                        grew = true;
                    }
    }
    return layers;
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

/// Every breach of the layer order under `srcDir`, one line each: "file:line: includes ... (why)". Folders that
/// layers.txt does not list are breaches too, since nothing would check them; so are includes of a file of a
/// library that the including file's library does not build on.
QStringList layeringViolations(const QString& srcDir)
{
    const Layers layers = readLayers(readText(srcDir + QStringLiteral("/layers.txt")));
    const QHash<QString, int>& rank = layers.rank;
    QStringList out;
    if (rank.isEmpty()) return {QStringLiteral("layers.txt is missing or lists no folder")};
    const QDir src(srcDir);
    for (const QString& folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!rank.contains(folder)) out << QStringLiteral("src/%1: folder not listed in layers.txt").arg(folder);
    for (auto it = layers.library.begin(); it != layers.library.end(); ++it)
        if (!layers.uses.contains(it.value()))
            out << QStringLiteral("layers.txt: %1 names the library %2, which the libraries line lacks")
                       .arg(it.key(), it.value());

    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"(([^"/]+)/[^"]+)\.h")"));
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = src.relativeFilePath(path);
        const QString here = rel.section(u'/', 0, 0);
        if (!rank.contains(here)) continue; // top-level files (main.cpp) sit above every layer
        const QString hereLibrary = layers.libraryOf(rel.section(u'.', 0, 0));
        const QStringList lines = readText(path).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = include.match(lines[i]);
            if (!m.hasMatch()) continue;
            const QString there = m.captured(2);
            if (!rank.contains(there)) continue;
            const QString where = QStringLiteral("src/%1:%2: includes %3/").arg(rel).arg(i + 1).arg(there);
            if (there != here && rank[there] > rank[here])
                out << where + QStringLiteral(" (a later layer than %1)").arg(here);
            else if (there != here && rank[there] == rank[here])
                out << where + QStringLiteral(" (a peer of %1 on the same line)").arg(here);
            const QString thereLibrary = layers.libraryOf(m.captured(1));
            if (thereLibrary != hereLibrary && !layers.uses.value(hereLibrary).contains(thereLibrary))
                out << QStringLiteral("src/%1:%2: includes %3.h of %4, which %5 does not build on")
                           .arg(rel)
                           .arg(i + 1)
                           .arg(m.captured(1), thereLibrary, hereLibrary);
        }
    }
    out.sort();
    return out;
}

/// The screen folders ("screens/main") and the headers each offers to files outside it, from the `>` lines of
/// layers.txt.
QHash<QString, QStringList> readScreens(const QString& text)
{
    QHash<QString, QStringList> offers;
    for (const QString& raw : text.split(u'\n')) {
        const QString l = raw.trimmed();
        if (!l.startsWith(u'>')) continue;
        QStringList words = l.mid(1).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        const QString folder = words.takeFirst();
        offers.insert(folder, words);
    }
    return offers;
}

/// Every breach of the screens' privacy under `srcDir`: a file in screens/ outside any screen's folder, a
/// screen folder layers.txt does not name, and an include of a screen's header that the screen does not
/// offer, from a file outside its folder.
QStringList screenViolations(const QString& srcDir)
{
    const QHash<QString, QStringList> offers = readScreens(readText(srcDir + QStringLiteral("/layers.txt")));
    QStringList out;
    const QDir screens(srcDir + QStringLiteral("/screens"));
    for (const QString& file : screens.entryList(QDir::Files))
        out << QStringLiteral("src/screens/%1: a file of no screen").arg(file);
    for (const QString& folder : screens.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!offers.contains(QStringLiteral("screens/") + folder))
            out << QStringLiteral("src/screens/%1: screen not named in layers.txt").arg(folder);

    static const QRegularExpression include(
        QStringLiteral(R"re(^\s*#\s*include\s+"(screens/[^"/]+)/([^"]+)")re"));
    const QDir src(srcDir);
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = src.relativeFilePath(path);
        const QStringList lines = readText(path).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = include.match(lines[i]);
            if (!m.hasMatch()) continue;
            const QString folder = m.captured(1);
            if (rel.startsWith(folder + u'/')) continue;
            if (!offers.value(folder).contains(m.captured(2)))
                out << QStringLiteral("src/%1:%2: includes %3/%4, which that screen keeps to itself")
                           .arg(rel)
                           .arg(i + 1)
                           .arg(folder, m.captured(2));
        }
    }
    out.sort();
    return out;
}

TEST(Layering, EveryIncludeOfTheTreeFollowsTheOrder)
{
    const QStringList violations = layeringViolations(QStringLiteral(HORALUME_SOURCE_DIR "/src"));
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
}

TEST(Layering, ScreensReachEachOtherOnlyThroughWhatTheyOffer)
{
    const QStringList violations = screenViolations(QStringLiteral(HORALUME_SOURCE_DIR "/src"));
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
}

// The check itself, on a tree made for it: an upward include, a peer include, an unlisted folder and an
// include across libraries the wrong way are each named with file and line; a downward include is fine, and
// so is one of a file moved into a library its includer builds on.
TEST(Layering, NamesUpwardAndPeerIncludesUnlistedFoldersAndForeignLibraries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& rel, const QByteArray& text) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(rel)).path());
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("layers.txt"), "# bottom up\nlibraries: core gui:core ui:gui\nbase:core base/paint:gui\n"
                                        "left:core right:core\ntop:ui\n");
    write(QStringLiteral("base/a.h"), "#pragma once\n#include \"top/t.h\"\n");
    write(QStringLiteral("base/paint.h"), "#pragma once\n#include \"base/a.h\"\n");
    write(QStringLiteral("left/l.cpp"), "#include \"base/a.h\"\n#include \"right/r.h\"\n#include \"base/paint.h\"\n");
    write(QStringLiteral("right/r.h"), "#pragma once\n");
    write(QStringLiteral("top/t.h"), "#include \"left/l.h\"\n  #  include \"base/paint.h\"\n");
    write(QStringLiteral("stray/s.h"), "");

    EXPECT_EQ(layeringViolations(dir.path()),
              (QStringList{QStringLiteral("src/base/a.h:2: includes top/ (a later layer than base)"),
                           QStringLiteral("src/base/a.h:2: includes top/t.h of ui, which core does not build on"),
                           QStringLiteral("src/left/l.cpp:2: includes right/ (a peer of left on the same line)"),
                           QStringLiteral("src/left/l.cpp:3: includes base/paint.h of gui, which core does not "
                                          "build on"),
                           QStringLiteral("src/stray: folder not listed in layers.txt")}));
}

// The screens' check on a tree made for it: a loose file, an unnamed folder and a private header reached
// from another screen are named; an offered header and a screen's own files are fine.
TEST(Layering, NamesLooseScreenFilesUnnamedScreensAndPrivateIncludes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& rel, const QByteArray& text) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(rel)).path());
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("layers.txt"), "screens:ui\n> screens/a a.h\n> screens/b b.h\n");
    write(QStringLiteral("screens/a/a.h"), "#include \"screens/a/own.h\"\n#include \"screens/b/b.h\"\n");
    write(QStringLiteral("screens/a/own.h"), "");
    write(QStringLiteral("screens/b/b.h"), "#include \"screens/a/own.h\"\n");
    write(QStringLiteral("screens/c/c.h"), "");
    write(QStringLiteral("screens/loose.h"), "");

    EXPECT_EQ(
        screenViolations(dir.path()),
        (QStringList{QStringLiteral(
                         "src/screens/b/b.h:1: includes screens/a/own.h, which that screen keeps to itself"),
                     QStringLiteral("src/screens/c: screen not named in layers.txt"),
                     QStringLiteral("src/screens/loose.h: a file of no screen")}));
}

} // namespace
