#include "scene/scene_text.h"

#include "scene/scene_render.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QCoreApplication>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace hl::scene_detail {

namespace {

struct TextKeyHasher {
    size_t operator()(const TextSpec& k) const noexcept
    {
        return qHashMulti(0, k.families, k.text, k.size, k.weight, k.letterSpacing);
    }
};

struct ImageKey {
    TextSpec text;
    QRgb color;
    double density;
    bool operator==(const ImageKey&) const = default;
};

struct ImageKeyHasher {
    size_t operator()(const ImageKey& k) const noexcept
    {
        return qHashMulti(TextKeyHasher{}(k.text), k.color, k.density);
    }
};

// A dial's rotated labels take a few megabytes at most; the limit only matters when sizes keep changing.
constexpr qsizetype kImageCacheBytes = 24 * 1024 * 1024;

// The dial shows a few hundred distinct labels at most; clearing on overflow bounds memory for long sessions
// in which labels change with the date.
constexpr size_t kTextCacheLimit = 2048;

// Outlines are asked for by outlined labels and by labels too large for Qt's glyph cache: a few on a dial,
// all of them (a hundred or so) while it is zoomed in. A path of a few glyphs takes a few kilobytes.
constexpr size_t kOutlineCacheLimit = 256;

// A line is kept from its second use on: the labels of a dial are drawn again at every repaint, but the
// digital time is a new line each minute, drawn once, and kept it would grow the cache all day (over half a
// kilobyte a minute). The lines seen once are remembered by hash, a fixed number of them, the latest.
constexpr size_t kSeenOnce = 256;

TextLayout shape(const TextSpec& spec)
{
    const QFont font = sceneFont(spec.families, spec.size, spec.weight, spec.letterSpacing);
    TextLayout out;
    out.scale = spec.size / font.pixelSize();

    QTextLayout layout(spec.text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Right-to-left text would otherwise be aligned to the far end of an unbounded line.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return out;

    const QPointF shift(-line.x(), -line.ascent());
    out.runs = layout.glyphRuns();
    for (QGlyphRun& run : out.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += shift;
        run.setPositions(positions);
    }
    const QFontMetricsF metrics(font);
    out.advance = line.horizontalAdvance() * out.scale;
    out.ascent = metrics.ascent() * out.scale;
    out.descent = metrics.descent() * out.scale;
    return out;
}

struct TextCache {
    std::mutex mutex;
    std::unordered_map<TextSpec, TextLayout, TextKeyHasher> entries;
    std::array<size_t, kSeenOnce> seenOnce{};
    size_t nextSeen = 0;
    std::unordered_map<ImageKey, TextImage, ImageKeyHasher> images;
    qsizetype imageBytes = 0;
    std::unordered_map<TextSpec, QPainterPath, TextKeyHasher> outlines;
};

TextImage render(const TextLayout& layout, QRgb color, double density)
{
    TextImage out;
    out.density = density;
    QRectF ink;
    for (const QGlyphRun& run : layout.runs)
        ink = ink.united(run.boundingRect());
    if (ink.isEmpty()) return out;
    // One pixel of margin keeps the antialiased edge inside the image.
    const double pad = 1 / density;
    ink.adjust(-pad, -pad, pad, pad);
    out.topLeft = ink.topLeft();
    const QSize pixels(static_cast<int>(std::ceil(ink.width() * density)),
                       static_cast<int>(std::ceil(ink.height() * density)));
    out.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    out.image.fill(Qt::transparent);
    QPainter painter(&out.image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QColor::fromRgba(color));
    painter.scale(density, density);
    painter.translate(-ink.topLeft());
    for (const QGlyphRun& run : layout.runs)
        painter.drawGlyphRun(QPointF(), run);
    return out;
}

TextCache& textCache()
{
    static TextCache* cache = [] {
        auto* c = new TextCache;
        qAddPostRoutine([] {
            const std::lock_guard lock(textCache().mutex);
            textCache().entries.clear();
            textCache().images.clear();
            textCache().outlines.clear();
            textCache().seenOnce.fill(0);
            textCache().imageBytes = 0;
        });
        return c;
    }();
    return *cache;
}

} // namespace

TextLayout textLayout(const TextSpec& spec)
{
    TextCache& cache = textCache();
    {
        const std::lock_guard lock(cache.mutex);
        if (const auto it = cache.entries.find(spec); it != cache.entries.end()) return it->second;
    }
    // Shaped outside the lock: two threads may shape the same line once each, which is harmless.
    TextLayout layout = shape(spec);
    const size_t hash = TextKeyHasher{}(spec);
    const std::lock_guard lock(cache.mutex);
    const auto seen = std::find(cache.seenOnce.begin(), cache.seenOnce.end(), hash);
    if (seen == cache.seenOnce.end()) {
        cache.seenOnce[cache.nextSeen] = hash;
        cache.nextSeen = (cache.nextSeen + 1) % kSeenOnce;
        return layout;
    }
    *seen = 0;
    if (cache.entries.size() >= kTextCacheLimit) cache.entries.clear();
    cache.entries.emplace(spec, layout);
    return layout;
}

std::size_t textCacheSize()
{
    TextCache& cache = textCache();
    const std::lock_guard lock(cache.mutex);
    return cache.entries.size();
}

TextImage textImage(const TextLayout& layout, const TextSpec& spec, QRgb color, double density)
{
    TextCache& cache = textCache();
    ImageKey key{spec, color, density};
    {
        const std::lock_guard lock(cache.mutex);
        if (const auto it = cache.images.find(key); it != cache.images.end()) return it->second;
    }
    TextImage image = render(layout, color, density);
    const std::lock_guard lock(cache.mutex);
    const qsizetype bytes = image.image.sizeInBytes();
    if (cache.imageBytes + bytes > kImageCacheBytes) {
        cache.images.clear();
        cache.imageBytes = 0;
    }
    if (cache.images.emplace(std::move(key), image).second) cache.imageBytes += bytes;
    return image;
}

QPainterPath glyphOutline(const TextLayout& layout, const TextSpec& spec)
{
    TextCache& cache = textCache();
    {
        const std::lock_guard lock(cache.mutex);
        if (const auto it = cache.outlines.find(spec); it != cache.outlines.end()) return it->second;
    }
    QPainterPath out;
    for (const QGlyphRun& run : layout.runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            out.addPath(font.pathForGlyph(indexes[i]).translated(positions[i]));
    }
    const std::lock_guard lock(cache.mutex);
    if (cache.outlines.size() >= kOutlineCacheLimit) cache.outlines.clear();
    cache.outlines.emplace(spec, out);
    return out;
}

} // namespace hl::scene_detail
