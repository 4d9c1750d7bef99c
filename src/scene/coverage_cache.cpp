#include "scene/coverage_cache.h"

#include <QHashFunctions>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hl::scene_detail {

namespace {

// Row layout in CoverageMask::m_data: a 16-bit run count, then per run a 16-bit gap (pixels skipped since the
// end of the previous run, or the left edge), a 16-bit length whose top bit marks a run of per-pixel
// coverage, and then one coverage byte for the whole run or one per pixel. Cached devices are at most 2048
// pixels wide, so 15 bits hold any length.
constexpr std::uint16_t kPerPixel = 0x8000;
// Shorter stretches of one coverage are cheaper kept per pixel than as a run of their own.
constexpr int kMinEvenRun = 4;

std::uint16_t get16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xff);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Most of a searched rectangle is blank (a ring's middle, a disc's corners) and most of the rest is one even
// stretch, so pixels are compared sixteen at a time.
constexpr int kBlock = 16;

/// Whether the sixteen pixels at `p` all equal `v`.
inline bool blockEquals(const std::uint32_t* p, std::uint32_t v)
{
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(static_cast<int>(v));
    __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), want);
    for (int i = 4; i < kBlock; i += 4)
        same = _mm_and_si128(same,
                             _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), want));
    return _mm_movemask_epi8(same) == 0xffff;
#else
    std::uint32_t differ = 0;
    for (int i = 0; i < kBlock; ++i)
        differ |= p[i] ^ v;
    return differ == 0;
#endif
}

/// The first pixel from `x` on that is not blank, or `end`.
int skipBlank(const std::uint32_t* line, int x, int end)
{
    while (x + kBlock <= end && blockEquals(line + x, 0))
        x += kBlock;
    while (x < end && line[x] == 0)
        ++x;
    return x;
}

/// How many pixels from `x` on equal the one at `x`.
int evenLength(const std::uint32_t* line, int x, int end)
{
    const std::uint32_t v = line[x];
    int n = 1;
    while (x + n + kBlock <= end && blockEquals(line + x + n, v))
        n += kBlock;
    while (x + n < end && line[x + n] == v)
        ++n;
    return n;
}

// Qt's BYTE_MUL: each 8-bit channel of `x` times `a` / 255, rounded as the raster engine rounds, so a blend
// here gives the very pixel Qt's solid fill gives.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// Source over with coverage, the arithmetic of Qt's solid span fills (for an opaque colour Qt interpolates
// instead, which works out to the same numbers). byteMul by 255 is exact, so a full coverage needs no case of
// its own.
inline void blendPixel(QRgb& dst, QRgb color, std::uint32_t coverage)
{
    const QRgb c = byteMul(color, coverage);
    dst = c + byteMul(dst, 255 - qAlpha(c));
}

#if defined(__SSE2__)
// byteMul on four pixels at once, each by its own factor (given in both 16-bit halves of its pixel): the same
// sums in 16-bit lanes, none of which can overflow (255 * 255 + 254 + 128 < 65536).
inline __m128i byteMul4(__m128i x, __m128i a)
{
    const __m128i rbMask = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(x, 8), a);
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(x, rbMask), a);
    ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
    rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
    return _mm_or_si128(_mm_andnot_si128(rbMask, ag), _mm_srli_epi16(rb, 8));
}

/// Each pixel's 8-bit factor in both of its 16-bit halves.
inline __m128i spreadFactors(__m128i perPixel)
{
    return _mm_or_si128(perPixel, _mm_slli_epi32(perPixel, 16));
}
#endif

/// `len` pixels under one coverage.
inline void blendEven(QRgb* dst, int len, QRgb color, std::uint32_t coverage)
{
    const QRgb c = byteMul(color, coverage);
    if (qAlpha(c) == 255) {
        std::fill_n(dst, len, c);
        return;
    }
    const std::uint32_t keep = 255 - qAlpha(c);
    int i = 0;
#if defined(__SSE2__)
    const __m128i c4 = _mm_set1_epi32(static_cast<int>(c));
    const __m128i keep4 = _mm_set1_epi16(static_cast<short>(keep));
    for (; i + 4 <= len; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(p, _mm_add_epi32(c4, byteMul4(_mm_loadu_si128(p), keep4)));
    }
#endif
    for (; i < len; ++i)
        dst[i] = c + byteMul(dst[i], keep);
}

/// `len` pixels, each under its own coverage.
inline void blendEach(QRgb* dst, int len, QRgb color, const std::uint8_t* coverage)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i color4 = _mm_set1_epi32(static_cast<int>(color));
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    for (; i + 4 <= len; i += 4) {
        std::int32_t four = 0;
        std::memcpy(&four, coverage + i, sizeof four);
        const __m128i cov = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
        const __m128i c = byteMul4(color4, spreadFactors(cov));
        const __m128i keep = spreadFactors(_mm_sub_epi32(full, _mm_srli_epi32(c, 24)));
        auto* p = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(p, _mm_add_epi32(c, byteMul4(_mm_loadu_si128(p), keep)));
    }
#endif
    for (; i < len; ++i)
        blendPixel(dst[i], color, coverage[i]);
}

} // namespace

CoverageMask::CoverageMask(QImage& scratch, const QRect& reach)
{
    const QRect r = reach & scratch.rect();
    if (r.isEmpty()) return;
    const int left = r.left();
    const int right = r.right() + 1;
    // At worst a row alternates single pixels and blanks: a run header for every other pixel.
    const std::size_t rowWorst = 2 + 3 * static_cast<std::size_t>(r.width()) + 4;
    std::size_t used = 0;
    std::size_t usedToLastInk = 0;
    int firstInk = -1;
    int lastInk = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(scratch.scanLine(y));
        int x = skipBlank(line, left, right);
        if (x == right && firstInk < 0) continue;
        if (firstInk < 0) firstInk = y;
        m_rows.push_back(static_cast<std::uint32_t>(used));
        if (m_data.size() < used + rowWorst) m_data.resize(std::max(m_data.size() * 2, used + rowWorst));
        std::uint8_t* const rowStart = m_data.data() + used;
        std::uint8_t* out = rowStart + 2;
        std::uint16_t runs = 0;
        const int inkFrom = x;
        int runEnd = left;
        // The shape was drawn in opaque white, so a pixel's alpha is its coverage and equal pixels have equal
        // coverage.
        while (x < right) {
            std::uint8_t* header = out;
            out += 4;
            const int start = x;
            const int even = evenLength(line, x, right);
            std::uint16_t len = 0;
            if (even >= kMinEvenRun) {
                *out++ = static_cast<std::uint8_t>(qAlpha(line[x]));
                x += even;
                len = static_cast<std::uint16_t>(even);
            } else {
                // Per-pixel coverage up to the next blank or the next long even stretch.
                while (x < right && line[x] != 0) {
                    const int same = evenLength(line, x, right);
                    if (same >= kMinEvenRun) break;
                    std::fill_n(out, same, static_cast<std::uint8_t>(qAlpha(line[x])));
                    out += same;
                    x += same;
                }
                len = static_cast<std::uint16_t>((x - start) | kPerPixel);
            }
            put16(header, static_cast<std::uint16_t>(start - runEnd));
            put16(header + 2, len);
            runEnd = x;
            ++runs;
            x = skipBlank(line, x, right);
        }
        put16(rowStart, runs);
        used = static_cast<std::size_t>(out - m_data.data());
        if (runs > 0) {
            lastInk = y;
            usedToLastInk = used;
            std::memset(line + inkFrom, 0,
                        sizeof(std::uint32_t) * static_cast<std::size_t>(runEnd - inkFrom));
        }
    }
    if (firstInk < 0) return;
    m_rows.resize(static_cast<std::size_t>(lastInk - firstInk + 1));
    m_data.resize(usedToLastInk);
    m_data.shrink_to_fit();
    m_bounds = QRect(left, firstInk, r.width(), lastInk - firstInk + 1);
}

void CoverageMask::blend(QImage& target, QRgb premultiplied) const
{
    if (m_bounds.isEmpty() || qAlpha(premultiplied) == 0) return;
    // Written without detaching: the painter drawing on `target` holds the same pixels and goes on drawing
    // after this.
    const std::uint8_t* data = m_data.data();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const std::uint8_t* p = data + m_rows[row];
        const int y = m_bounds.top() + static_cast<int>(row);
        QRgb* dst = reinterpret_cast<QRgb*>(const_cast<uchar*>(target.constScanLine(y))) + m_bounds.left();
        const std::uint16_t runs = get16(p);
        p += 2;
        for (std::uint16_t i = 0; i < runs; ++i) {
            dst += get16(p);
            const std::uint16_t header = get16(p + 2);
            p += 4;
            const int len = header & ~kPerPixel;
            if (header & kPerPixel) {
                blendEach(dst, len, premultiplied, p);
                p += len;
            } else {
                blendEven(dst, len, premultiplied, *p);
                ++p;
            }
            dst += len;
        }
    }
}

bool CoverageKey::operator==(const CoverageKey& o) const
{
    return kind == o.kind && x == o.x && y == o.y && x2 == o.x2 && y2 == o.y2 && r == o.r && rx == o.rx &&
           ry == o.ry && width == o.width && height == o.height && d == o.d && families == o.families &&
           points == o.points && stroke == o.stroke && rule == o.rule && penWidth == o.penWidth &&
           cap == o.cap && join == o.join && dashes == o.dashes && matrix == o.matrix && device == o.device;
}

QImage& CoverageScratch::imageFor(QSize size)
{
    if (m_image.size() != size) {
        // Zeroed by the system page by page as it is first written, so a shape costs only the pixels it
        // touches, not a clear of the whole device.
        const qsizetype bytesPerLine = 4 * static_cast<qsizetype>(size.width());
        void* pixels = std::calloc(static_cast<std::size_t>(bytesPerLine * size.height()), 1);
        m_image = pixels ? QImage(static_cast<uchar*>(pixels), size.width(), size.height(), bytesPerLine,
                                  QImage::Format_ARGB32_Premultiplied, std::free, pixels)
                         : QImage();
    }
    return m_image;
}

std::size_t CoverageKeyHasher::operator()(const CoverageKey& k) const noexcept
{
    std::size_t seed = qHashMulti(0, static_cast<int>(k.kind), k.x, k.y, k.x2, k.y2, k.r, k.rx, k.ry, k.width,
                                  k.height, k.d, k.families);
    for (const QPointF& p : k.points)
        seed = qHashMulti(seed, p.x(), p.y());
    seed = qHashMulti(seed, k.stroke, static_cast<int>(k.rule), k.penWidth, static_cast<int>(k.cap),
                      static_cast<int>(k.join));
    for (double d : k.dashes)
        seed = qHashMulti(seed, d);
    const QTransform& m = k.matrix;
    return qHashMulti(seed, m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy(), k.device.width(),
                      k.device.height());
}

} // namespace hl::scene_detail

namespace hl {

using scene_detail::CoverageKey;
using scene_detail::CoverageMask;

CoverageCache::CoverageCache() = default;
CoverageCache::~CoverageCache() = default;

void CoverageCache::release()
{
    m_entries.clear();
    m_bytes = 0;
    m_size = QSize();
    m_base = QTransform();
    m_scratch.release();
}

bool CoverageCache::beginFrame(QSize size, const QTransform& base)
{
    ++m_frame;
    m_serving = static_cast<qint64>(size.width()) * size.height() <= kMaxDevicePixels && size == m_size &&
                base == m_base;
    if (!m_serving) {
        // Nothing kept can match a repaint at another size or place.
        m_entries.clear();
        m_bytes = 0;
        m_size = size;
        m_base = base;
    }
    return m_serving;
}

std::shared_ptr<const CoverageMask> CoverageCache::coverage(const CoverageKey& key, const QRect& reach,
                                                            const std::function<void(QPainter&)>& draw)
{
    if (const auto it = m_entries.find(key); it != m_entries.end()) {
        it->second.frame = m_frame;
        return it->second.mask;
    }
    QImage& image = m_scratch.imageFor(key.device);
    if (image.isNull()) return std::make_shared<const CoverageMask>(image, QRect());
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        p.setWorldTransform(key.matrix);
        if (key.stroke)
            p.setBrush(Qt::NoBrush);
        else
            p.setPen(Qt::NoPen);
        draw(p);
    }
    auto mask = std::make_shared<const CoverageMask>(image, reach);
    m_bytes += mask->bytes();
    m_entries.emplace(key, Entry{mask, m_frame});
    return mask;
}

void CoverageCache::endFrame()
{
    // Misses are rare after the first frames, so the scratch image is not worth keeping between repaints.
    m_scratch.release();
    if (!m_serving) return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.frame == m_frame) {
            ++it;
            continue;
        }
        m_bytes -= it->second.mask->bytes();
        it = m_entries.erase(it);
    }
}

} // namespace hl
