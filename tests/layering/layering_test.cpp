// The folders of src/ are layers whose order src/layers.txt writes down once: a folder includes only itself and
// folders on earlier lines, and folders on one line include neither each other. This reads every #include of
// the tree and names each one that breaks the order.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

/// Folder -> the line it is listed on (its layer), from the text of layers.txt.
QHash<QString, int> readLayers(const QString& text)
{
    QHash<QString, int> rank;
    int line = 0;
    for (const QString& raw : text.split(u'\n')) {
        const QString l = raw.trimmed();
        if (l.isEmpty() || l.startsWith(u'#')) continue;
        ++line;
        for (const QString& entry : l.split(u' ', Qt::SkipEmptyParts))
            rank.insert(entry.section(u':', 0, 0), line);
    }
    return rank;
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

/// Every breach of the layer order under `srcDir`, one line each: "file:line: includes ... (why)". Folders that
/// layers.txt does not list are breaches too, since nothing would check them.
QStringList layeringViolations(const QString& srcDir)
{
    const QHash<QString, int> rank = readLayers(readText(srcDir + QStringLiteral("/layers.txt")));
    QStringList out;
    if (rank.isEmpty()) return {QStringLiteral("layers.txt is missing or lists no folder")};
    const QDir src(srcDir);
    for (const QString& folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!rank.contains(folder)) out << QStringLiteral("src/%1: folder not listed in layers.txt").arg(folder);

    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"([^"/]+)/)"));
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = src.relativeFilePath(path);
        const QString here = rel.section(u'/', 0, 0);
        if (!rank.contains(here)) continue; // top-level files (main.cpp) sit above every layer
        const QStringList lines = readText(path).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = include.match(lines[i]);
            if (!m.hasMatch()) continue;
            const QString there = m.captured(1);
            if (there == here || !rank.contains(there)) continue;
            const QString where = QStringLiteral("src/%1:%2: includes %3/").arg(rel).arg(i + 1).arg(there);
            if (rank[there] > rank[here])
                out << where + QStringLiteral(" (a later layer than %1)").arg(here);
            else if (rank[there] == rank[here])
                out << where + QStringLiteral(" (a peer of %1 on the same line)").arg(here);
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

// The check itself, on a tree made for it: an upward include, a peer include and an unlisted folder are each
// named with file and line; a downward include is fine.
TEST(Layering, NamesUpwardAndPeerIncludesAndUnlistedFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& rel, const QByteArray& text) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(rel)).path());
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("layers.txt"), "# bottom up\nbase:core\nleft:core right:core\ntop:ui\n");
    write(QStringLiteral("base/a.h"), "#pragma once\n#include \"top/t.h\"\n");
    write(QStringLiteral("left/l.cpp"), "#include \"base/a.h\"\n#include \"right/r.h\"\n");
    write(QStringLiteral("right/r.h"), "#pragma once\n");
    write(QStringLiteral("top/t.h"), "#include \"left/l.h\"\n  #  include \"base/a.h\"\n");
    write(QStringLiteral("stray/s.h"), "");

    EXPECT_EQ(layeringViolations(dir.path()),
              (QStringList{QStringLiteral("src/base/a.h:2: includes top/ (a later layer than base)"),
                           QStringLiteral("src/left/l.cpp:2: includes right/ (a peer of left on the same line)"),
                           QStringLiteral("src/stray: folder not listed in layers.txt")}));
}

} // namespace
