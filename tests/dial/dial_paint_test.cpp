#include "dial/dial_builder.h"
#include "scene/coverage_cache.h"
#include "scene/render_compare.h"
#include "scene/scene_render.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace hl {
namespace {

DialInputs inputsFor(QStringView dialId, QStringView theme)
{
    DialInputs in;
    in.face = renderStyleOf(dialId);
    in.tc = getThemePalette(theme);
    in.viewDate = QDateTime(QDate(2025, 4, 20), QTime(11, 50, 30));
    in.translator = Translator(u"en");
    in.layers = Layers::defaults();
    in.layers.set(LayerKey::Season, true);
    in.layers.set(LayerKey::Week, true);
    return in;
}

QImage onPixmap(const Scene& scene, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintScene(scene, p, QRectF(0, 0, side, side));
    p.end();
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage onImage(const Scene& scene, int side, CoverageCache& cache)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintScene(scene, p, QRectF(0, 0, side, side), SceneLayer::All, &cache);
    return image;
}

// A dial's still picture is drawn through the coverage cache (see scene/coverage_cache.h); it must be the
// picture Qt draws directly, for a new dial and after a change of theme: exactly, but for the few pixels
// where two segments of a hairline meet, which may be a few shades off. The dials between them use every
// kind of drawing: rings and labels, sketched strokes, thin rings with an emblem, overlapping wide strokes
// (the lamb's fleece), many small shapes (the peacock), dashes (thorns), outlined text (alpha and omega)
// and crescents (the fourth day).
TEST(DialPaint, DrawsThroughTheCoverageCacheAsQtDraws)
{
    constexpr int kSide = 500;
    const char* const dials[] = {"classic",        "sketch",       "apostle-peter",  "animal-lamb",
                                 "animal-peacock", "plant-thorns", "sym-alphaomega", "cre-day4"};
    for (const char* id : dials) {
        SCOPED_TRACE(id);
        CoverageCache cache;
        const QString dial = QString::fromLatin1(id);
        const QDateTime now = inputsFor(dial, u"volcanic").viewDate;
        const Scene volcanic = buildDial(inputsFor(dial, u"volcanic"), now).scene;
        const Scene ivory = buildDial(inputsFor(dial, u"ivory"), now).scene;
        onImage(volcanic, kSide, cache); // the cache serves a size from its second repaint on
        EXPECT_LE(test::largestChannelDifference(onImage(volcanic, kSide, cache), onPixmap(volcanic, kSide)),
                  8);
        ASSERT_GT(cache.bytes(), 0u);
        EXPECT_LE(test::largestChannelDifference(onImage(ivory, kSide, cache), onPixmap(ivory, kSide)), 8)
            << "a new theme, from the cache";
    }
}

} // namespace
} // namespace hl
