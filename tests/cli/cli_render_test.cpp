/*
 * Drives the render command through runCli with a fixed clock and checks the files it leaves
 * behind. A PNG comes out at the asked size, filled with the theme's background. An SVG's root is
 * 1000 wide by default. Every bad argument gives status 2, one line on the error stream and no
 * file. An unwritable target gives status 1.
 */
#include "cli/cli.h"
#include "support/manual_clock.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Exit status of one run, with all it printed to each of its two streams.
struct RenderRun {
    int status;
    QString out;
    QString err;
};

RenderRun render(const QStringList& args)
{
    // Shared by every call and fixed on Easter morning 2025, so any output that depends on the day
    // is the same on each run.
    static const test::ManualClock clock(QDateTime(QDate(2025, 4, 20), QTime(10, 9, 30)));
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = runCli(QStringList{"render"} + args, o, e, clock);
    // QTextStream buffers its writes, so without these flushes the returned strings could lack
    // their last text.
    o.flush();
    e.flush();
    return {status, out, err};
}

TEST(CliRender, WritesThePictureAtTheAskedSize)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("dial.png");
    const RenderRun r = render({"--face", "apostle-peter", "--theme", "ivory", "--size", "320", "--layers",
                                "season,month,date,week,prayer,verse", "--out", png});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(320, 320));
    EXPECT_EQ(image.pixelColor(0, 0), QColor("#f0ebe0")) << "the square is filled with the theme's bg";

    const QString svg = dir.filePath("dial.svg");
    ASSERT_EQ(render({"--face", "animal-lamb", "--out", svg}).status, 0);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    bool sawRoot = false;
    // Walks the whole document so a parse error anywhere shows in hasError, not just one at the
    // root.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"svg") {
            sawRoot = true;
            EXPECT_EQ(xml.attributes().value(QLatin1String("width")), u"1000")
                << "1000 x 1000 unless asked otherwise";
        }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(sawRoot);
}

TEST(CliRender, BadArgumentsWriteNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("x.png");
    // Each case breaks one thing: an unknown face, theme, layer or language; an impossible date or
    // time; sizes 15 and 8193; a non-number offset; a .jpg target; no --out at all; or an unknown
    // option.
    const QStringList bad[] = {
        {"--out", out, "--face", "apostle-judas"},
        {"--out", out, "--theme", "neon"},
        {"--out", out, "--date", "2025-02-30"},
        {"--out", out, "--time", "25:00:00"},
        {"--out", out, "--layers", "moon"},
        {"--out", out, "--lang", "la"},
        {"--out", out, "--size", "15"},
        {"--out", out, "--size", "8193"},
        {"--out", out, "--verse-offset", "one"},
        {"--out", dir.filePath("x.jpg")},
        {"--face", "classic"},
        {"--out", out, "--bogus"},
    };
    for (const QStringList& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RenderRun r = render(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        // Only x.png is looked for, so the .jpg case is judged by its status and message alone.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(CliRender, ReplacesAnExistingFileWhole)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("dial.png");
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // 100000 bytes of junk stand at the target before the render replaces them.
    old.write(QByteArray(100000, 'x'));
    old.close();
    ASSERT_EQ(render({"--size", "64", "--out", out}).status, 0);
    EXPECT_EQ(QImage(out).size(), QSize(64, 64)) << "no trace of the old bytes";

    // A target that cannot be written fails with status 1 and leaves nothing behind.
    const RenderRun r = render({"--out", dir.filePath("missing/dir/dial.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("cannot write"));
}

} // namespace
} // namespace hl
