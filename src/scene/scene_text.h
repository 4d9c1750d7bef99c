#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstddef>

// Text of the scene, shaped once per distinct (text, size, weight, spacing) and reused by the painter and the
// hit test: shaping is the dearest part of drawing a label, and the dial's labels barely change.
namespace hl::scene_detail {

/// What a line of text is shaped from: the scene's font families and the text node's own fields.
struct TextSpec {
    QStringList families;
    QString text;
    double size = 16;
    int weight = 400;
    double letterSpacing = 0;

    bool operator==(const TextSpec&) const = default;
};

/// One line of text in the scene's font. Glyph runs are in the font's whole-pixel units (see sceneFont) with
/// the baseline starting at (0, 0); `scale` maps them to scene units.
struct TextLayout {
    QList<QGlyphRun> runs;
    double scale = 1;   ///< scene units per font unit: size over the font's whole pixel size
    double advance = 0; ///< scene units, letter spacing after every character included (as browsers count it)
    double ascent = 0;  ///< scene units, of the primary font
    double descent = 0; ///< scene units, positive below the baseline

    /// Where the baseline starts relative to the anchor (anchor middle, baseline central).
    QPointF origin() const { return {-advance / 2, (ascent - descent) / 2}; }
    /// Height of the glyph box: ascent plus descent, centred on the anchor.
    double height() const { return ascent + descent; }
};

/// The shaped line of `spec`, from a bounded cache shared by all threads (copies are cheap: the glyph runs
/// are implicitly shared). A line is kept from its second use on, so that lines drawn once (each minute's
/// digital time) do not pile up. The cache empties when the application object goes away, since glyph runs
/// hold on to font engines that must not outlive it.
TextLayout textLayout(const TextSpec& spec);
/// How many shaped lines the cache keeps: for tests and measurements.
std::size_t textCacheSize();

/// The glyph outlines of `layout` (the shaped `spec`) as one path in its font units, for stroking text and
/// for filling text too large for Qt's glyph cache, from a bounded cache shared by all threads: FreeType
/// would otherwise load every glyph's outline again on every repaint.
QPainterPath glyphOutline(const TextLayout& layout, const TextSpec& spec);

/// A line of text rendered upright into an image, for drawing under a rotation. Qt keeps glyph bitmaps for
/// only ten rotations per font, so a ring of labels at as many angles would have every glyph rasterised again
/// on every frame; a cached image drawn with smooth transformation costs a fraction of that. Rendering at
/// twice the device density keeps the result as sharp as glyphs drawn directly.
struct TextImage {
    QImage image;       ///< premultiplied, in the requested colour; null for text with no ink
    QPointF topLeft;    ///< font units, relative to the start of the baseline
    double density = 1; ///< image pixels per font unit
};

/// `layout` (the shaped `spec`) in `color` at `density` image pixels per font unit, from a bounded cache
/// shared by all threads.
TextImage textImage(const TextLayout& layout, const TextSpec& spec, QRgb color, double density);

} // namespace hl::scene_detail
