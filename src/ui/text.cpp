#include "ui/text.h"

#include "ui/accessible_parts.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace hl {

namespace {

// Wider than any text the interface shows on one line.
constexpr double kUnbounded = 1e6;

// Fonts whose digits differ in width get each digit padded to the widest: later ranges override the run's.
void appendTabularDigits(QList<QTextLayout::FormatRange>& formats, const QTextCharFormat& base,
                         const TextRun& run, qsizetype at)
{
    const QFont f = base.font();
    const QFontMetricsF metrics(f);
    double widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    for (qsizetype i = 0; i < run.text.size(); ++i) {
        const QChar c = run.text.at(i);
        if (!c.isDigit()) continue;
        const double pad = widest - metrics.horizontalAdvance(c);
        if (pad <= 0) continue;
        QTextCharFormat padded = base;
        QFont wider = f;
        wider.setLetterSpacing(QFont::AbsoluteSpacing, run.style.letterSpacing + pad);
        padded.setFont(wider);
        formats.append({.start = static_cast<int>(at + i), .length = 1, .format = padded});
    }
}

} // namespace

TextStyle textStyle(double px, ThemeColor color, int weight, double lineHeight, double letterSpacing)
{
    return {.px = px,
            .weight = weight,
            .color = color,
            .letterSpacing = letterSpacing,
            .lineHeight = lineHeight,
            .monospace = false,
            .tabular = false};
}

QFont styledFont(const TextStyle& style, const QFont& base)
{
    QFont f = base;
    if (style.monospace) f.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(style.px))));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(style.weight, 100, 900)));
    f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return f;
}

TextBlock::TextBlock(QList<TextRun> runs, Qt::Alignment align, QWidget* parent)
    : QLabel(parent)
    , m_align(align)
{
    installAccessibleParts();
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setRuns(std::move(runs));
}

TextBlock::TextBlock(const QString& text, const TextStyle& style, Qt::Alignment align, QWidget* parent)
    : TextBlock({TextRun{.text = text, .style = style}}, align, parent)
{
}

TextBlock::~TextBlock() = default;

void TextBlock::setRuns(QList<TextRun> runs)
{
    // A view that refreshes from the clock sets the same texts again and again: they cost nothing then.
    if (runs == m_runs) return;
    const bool counted = onlyCounted(runs);
    m_runs = std::move(runs);
    QString plain;
    for (const TextRun& run : m_runs)
        plain += run.text;
    // What screen readers and tests read; the painting below is ours. QLabel asks for its repaint.
    QLabel::setText(plain);
    if (!counted) textChanged();
}

void TextBlock::setCounting(bool counting)
{
    m_counting = counting;
    update();
}

bool TextBlock::onlyCounted(const QList<TextRun>& runs) const
{
    if (!m_counting || m_countedAt.isEmpty() || runs.size() != m_runs.size()) return false;
    for (qsizetype i = 0; i + 1 < runs.size(); ++i)
        if (runs[i] != m_runs[i]) return false;
    const TextRun& was = m_runs.back();
    const TextRun& now = runs.back();
    if (now.style != was.style || now.spacerPx != was.spacerPx || now.text.size() != was.text.size())
        return false;
    for (qsizetype i = 0; i < now.text.size(); ++i) {
        const QChar a = was.text.at(i);
        const QChar b = now.text.at(i);
        if (a != b && !(a.isDigit() && b.isDigit() && m_countedFont.supportsCharacter(b))) return false;
    }
    return true;
}

void TextBlock::forgetCounted() const
{
    m_countedAt.clear();
    m_leadGlyphs.clear();
}

bool TextBlock::placeCounted() const
{
    if (!m_countedAt.isEmpty()) return true;
    if (!m_counting || !m_layout || m_layout->lineCount() != 1 || m_runs.isEmpty()) return false;
    const TextRun& run = m_runs.back();
    if (!run.style.tabular || run.spacerPx > 0 || run.text.isEmpty() || run.text.contains(u'\n'))
        return false;
    const QRawFont font = QRawFont::fromFont(styledFont(run.style, this->font()));
    for (const QChar c : run.text)
        if (!font.supportsCharacter(c)) return false;
    const QTextLine line = m_layout->lineAt(0);
    const int start = static_cast<int>(m_layout->text().size() - run.text.size());
    const double baseline = line.y() + line.ascent();
    QList<QPointF> at;
    for (int i = 0; i < run.text.size(); ++i)
        at << QPointF(line.cursorToX(start + i), baseline);
    if (!std::ranges::is_sorted(at, {}, &QPointF::x)) return false;
    QList<std::pair<QGlyphRun, QColor>> lead;
    int from = 0;
    for (qsizetype i = 0; i + 1 < m_runs.size(); ++i) {
        const TextRun& before = m_runs.at(i);
        const int length = static_cast<int>(before.text.size());
        if (before.spacerPx <= 0)
            for (const QGlyphRun& glyphs : m_layout->glyphRuns(from, length))
                lead.append({glyphs, Theme::current().color(before.style.color)});
        from += length;
    }
    m_countedFont = font;
    m_countedAt = std::move(at);
    m_leadGlyphs = std::move(lead);
    return true;
}

void TextBlock::setPlain(const QString& text, const TextStyle& style)
{
    setRuns({TextRun{.text = text, .style = style}});
}

void TextBlock::setPlain(const QString& text)
{
    setPlain(text, style());
}

TextStyle TextBlock::style() const
{
    return m_runs.isEmpty() ? TextStyle() : m_runs.front().style;
}

void TextBlock::setWrapping(bool wrap)
{
    m_wrap = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    if (!wrap) policy.setHorizontalPolicy(QSizePolicy::Minimum);
    setSizePolicy(policy);
    textChanged();
}

void TextBlock::textChanged()
{
    // Where the old text was drawn, while its lines are still at hand.
    const std::optional<QRect> before =
        m_layout && m_layoutWidth == contentsRect().width() ? std::optional(drawnRect()) : std::nullopt;
    m_cachedWidth = -1;
    m_natural = QSizeF(-1, -1);
    m_layout.reset();
    forgetCounted();
    updateGeometry();
    if (!before || !isVisible()) {
        update();
        return;
    }
    // A text that changes in place (a counting time) repaints where the old and the new text lie, not the
    // whole width it is centred in; if the layout gives it another size, Qt repaints it whole anyway.
    laidOut(contentsRect().width());
    update(*before | drawnRect());
}

QRect TextBlock::drawnRect() const
{
    QRectF lines;
    for (int i = 0; i < m_layout->lineCount(); ++i)
        lines |= m_layout->lineAt(i).naturalTextRect();
    // Antialiased edges and glyphs that overhang their line's box reach a little beyond it.
    return lines.translated(contentsRect().topLeft()).toAlignedRect().adjusted(-3, -3, 3, 3) & rect();
}

double TextBlock::layOut(QTextLayout& layout, double width) const
{
    ++m_layoutsBuilt;
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont previous = styledFont(style(), font());
    double lineHeight = 0;
    const Theme& theme = Theme::current();
    for (const TextRun& run : m_runs) {
        QFont f;
        if (run.spacerPx > 0) {
            // A space stretched (or shrunk) by letter spacing to the exact room asked for.
            f = previous;
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
            f.setLetterSpacing(QFont::AbsoluteSpacing,
                               run.spacerPx - QFontMetricsF(f).horizontalAdvance(QLatin1Char(' ')));
        } else {
            f = styledFont(run.style, font());
            previous = f;
            lineHeight = std::max(lineHeight, run.style.lineHeight);
        }
        QTextCharFormat format;
        format.setFont(f);
        format.setForeground(run.spacerPx > 0 ? QColor(Qt::transparent) : theme.color(run.style.color));
        formats.append({.start = static_cast<int>(text.size()),
                        .length = static_cast<int>(run.text.size()),
                        .format = format});
        if (run.style.tabular && run.spacerPx <= 0) appendTabularDigits(formats, format, run, text.size());
        text += run.text;
    }
    // A line feed in a text starts a new line, as it does in a label.
    text.replace(u'\n', QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(styledFont(style(), font()));
    layout.setFormats(formats);
    QTextOption option(m_align);
    option.setWrapMode(m_wrap && width >= 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                            : QTextOption::NoWrap);
    layout.setTextOption(option);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Unbounded, the line is laid out all the same: as wide as its text.
        line.setLineWidth(width >= 1 ? width : kUnbounded);
        const double natural = line.ascent() + line.descent();
        const double box = lineHeight > 0 ? lineHeight : line.height();
        line.setPosition(QPointF(0, y + (box - natural) / 2));
        y += box;
    }
    layout.endLayout();
    return m_runs.isEmpty() ? 0 : y;
}

const QTextLayout& TextBlock::laidOut(int width) const
{
    if (!m_layout || m_layoutWidth != width) {
        forgetCounted();
        m_layout = std::make_unique<QTextLayout>();
        m_layoutHeight = layOut(*m_layout, width);
        m_layoutWidth = width;
    }
    return *m_layout;
}

QSizeF TextBlock::naturalSize() const
{
    if (m_natural.width() < 0) {
        QTextLayout layout;
        const double h = layOut(layout, 0);
        double w = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            w = std::max(w, layout.lineAt(i).naturalTextWidth());
        m_natural = QSizeF(w, h);
    }
    return m_natural;
}

int TextBlock::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = std::max(1, width - m.left() - m.right());
    if (inner != m_cachedWidth) {
        // Most often asked for the width it is then painted at.
        laidOut(m_wrap ? inner : 0);
        m_cachedHeight = static_cast<int>(std::ceil(m_layoutHeight));
        m_cachedWidth = inner;
    }
    return m_cachedHeight + m.top() + m.bottom();
}

QSize TextBlock::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QSizeF natural = naturalSize();
    return {static_cast<int>(std::ceil(natural.width())) + m.left() + m.right(),
            static_cast<int>(std::ceil(natural.height())) + m.top() + m.bottom()};
}

QSize TextBlock::minimumSizeHint() const
{
    if (!m_wrap) return sizeHint();
    // Wrapping text may be squeezed to any width; its height then follows heightForWidth.
    const QSize natural = sizeHint();
    const QMargins m = contentsMargins();
    return {std::min(40 + m.left() + m.right(), natural.width()), natural.height()};
}

bool TextBlock::isCut() const
{
    if (m_runs.isEmpty()) return false;
    const QSize natural = sizeHint();
    // Half a pixel of rounding is no cut.
    if (!m_wrap) return natural.width() > width() + 1 || natural.height() > height() + 1;
    return heightForWidth(width()) > height() + 1;
}

void TextBlock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect box = contentsRect();
    const QTextLayout& layout = laidOut(box.width());
    if (!placeCounted()) {
        layout.draw(&p, box.topLeft());
        return;
    }
    // A counting time is drawn from its glyphs into the places the layout gave its characters, fresh or
    // counted on since, and what comes before it from the glyphs the layout gave it.
    for (const auto& [glyphs, color] : m_leadGlyphs) {
        p.setPen(color);
        p.drawGlyphRun(box.topLeft(), glyphs);
    }
    const TextRun& run = m_runs.back();
    QGlyphRun glyphs;
    glyphs.setRawFont(m_countedFont);
    glyphs.setGlyphIndexes(m_countedFont.glyphIndexesForString(run.text));
    glyphs.setPositions(m_countedAt);
    p.setPen(Theme::current().color(run.style.color));
    p.drawGlyphRun(box.topLeft(), glyphs);
}

void TextBlock::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) textChanged();
    // The theme's colours are in the laid-out formats.
    if (event->type() == QEvent::PaletteChange) {
        m_layout.reset();
        forgetCounted();
    }
}

void TextBlock::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    // Out of sight it keeps only its text: a screen left behind holds no laid-out lines.
    m_layout.reset();
    forgetCounted();
}

TextBlock* overline(const QString& text, double px, double letterSpacing, QWidget* parent)
{
    return new TextBlock(text, textStyle(px, ThemeColor::InkFaint, metrics::kRegular, 0, letterSpacing),
                         Qt::AlignLeft, parent);
}

TextBlock* heading(const QString& text, double px, QWidget* parent)
{
    return new TextBlock(text, textStyle(px, ThemeColor::Ink, metrics::kBold), Qt::AlignLeft, parent);
}

} // namespace hl
