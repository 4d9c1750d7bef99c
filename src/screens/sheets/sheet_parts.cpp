#include "screens/sheets/sheet_parts.h"

#include "dial/glyphs.h"
#include "scene/scene_render.h"
#include "util/css_color.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

QFont runFont(const TextStyle& style, const QFont& base)
{
    QFont f = base;
    if (style.monospace) f.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(style.px))));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(style.weight, 100, 900)));
    f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return f;
}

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

void paintFrame(QPainter& p, const QRectF& area, const FrameLook& look)
{
    p.setRenderHint(QPainter::Antialiasing);
    if (look.topRuleOnly) {
        if (look.border.isValid()) p.fillRect(QRectF(area.left(), area.top(), area.width(), 1), look.border);
        return;
    }
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(look.border.isValid() && look.border.alpha() > 0 ? QPen(look.border, 1) : QPen(Qt::NoPen));
    p.setBrush(look.fill.isValid() ? QBrush(look.fill) : QBrush(Qt::NoBrush));
    const double radius = std::min({look.radius, r.width() / 2, r.height() / 2});
    p.drawRoundedRect(r, radius, radius);
}

} // namespace

// TextBlock

TextBlock::TextBlock(QList<TextRun> runs, Qt::Alignment align, QWidget* parent)
    : QLabel(parent)
    , m_align(align)
{
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setRuns(std::move(runs));
}

TextBlock::~TextBlock() = default;

void TextBlock::setRuns(QList<TextRun> runs)
{
    m_runs = std::move(runs);
    QString plain;
    for (const TextRun& run : m_runs)
        plain += run.text;
    // What screen readers and tests read; the painting below is ours.
    QLabel::setText(plain);
    updateGeometry();
    update();
}

void TextBlock::setPlain(const QString& text, const TextStyle& style)
{
    setRuns({TextRun{.text = text, .style = style}});
}

double TextBlock::layOut(QTextLayout& layout, double width) const
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont previous = runFont(m_runs.isEmpty() ? TextStyle() : m_runs.front().style, font());
    double lineHeight = 0;
    for (const TextRun& run : m_runs) {
        QFont f;
        if (run.spacerPx > 0) {
            // A space stretched (or shrunk) by letter spacing to the exact room asked for.
            f = previous;
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
            f.setLetterSpacing(QFont::AbsoluteSpacing,
                               run.spacerPx - QFontMetricsF(f).horizontalAdvance(QLatin1Char(' ')));
        } else {
            f = runFont(run.style, font());
            previous = f;
            lineHeight = std::max(lineHeight, run.style.lineHeight);
        }
        QTextCharFormat format;
        format.setFont(f);
        format.setForeground(run.style.color.isValid() ? run.style.color : QColor(Qt::transparent));
        formats.append({.start = static_cast<int>(text.size()),
                        .length = static_cast<int>(run.text.size()),
                        .format = format});
        if (run.style.tabular && run.spacerPx <= 0) appendTabularDigits(formats, format, run, text.size());
        text += run.text;
    }
    layout.setText(text);
    layout.setFont(m_runs.isEmpty() ? font() : runFont(m_runs.front().style, font()));
    layout.setFormats(formats);
    QTextOption option(m_align);
    option.setWrapMode(width >= 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (width >= 1) line.setLineWidth(width);
        const double natural = line.ascent() + line.descent();
        const double box = lineHeight > 0 ? lineHeight : line.height();
        line.setPosition(QPointF(0, y + (box - natural) / 2));
        y += box;
    }
    layout.endLayout();
    return m_runs.isEmpty() ? 0 : y;
}

int TextBlock::heightForWidth(int width) const
{
    QTextLayout layout;
    return static_cast<int>(std::ceil(layOut(layout, std::max(width, 1))));
}

QSize TextBlock::sizeHint() const
{
    QTextLayout layout;
    const double h = layOut(layout, 0);
    return {static_cast<int>(std::ceil(layout.maximumWidth())), static_cast<int>(std::ceil(h))};
}

QSize TextBlock::minimumSizeHint() const
{
    // Wrapping text may be squeezed to any width; its height then follows heightForWidth.
    QTextLayout layout;
    return {std::min(40, sizeHint().width()), static_cast<int>(std::ceil(layOut(layout, 0)))};
}

void TextBlock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QTextLayout layout;
    layOut(layout, width());
    layout.draw(&p, QPointF(0, 0));
}

void TextBlock::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateGeometry();
}

// GlyphTile

// FrameBox

FrameBox::FrameBox(const FrameLook& look, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
{
}

void FrameBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFrame(p, rect(), m_look);
}

// PressableFrame

PressableFrame::PressableFrame(const FrameLook& look, const QColor& focusRing, double pressedOpacity,
                               QWidget* parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_focusRing(focusRing)
    , m_pressedOpacity(pressedOpacity)
    , m_pressedFade(new QGraphicsOpacityEffect(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A button's own policy keeps it at least as wide as its unwrapped text; this one wraps with its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_pressedFade->setOpacity(pressedOpacity);
    m_pressedFade->setEnabled(false);
    setGraphicsEffect(m_pressedFade);
    connect(this, &QAbstractButton::pressed, this, [this] { showPressed(true); });
    connect(this, &QAbstractButton::released, this, [this] { showPressed(false); });
}

void PressableFrame::freezeContent()
{
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PressableFrame::showPressed(bool down)
{
    // The whole frame with its content fades, as a touch on a card does.
    m_pressedFade->setEnabled(down);
}

void PressableFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFrame(p, rect(), m_look);
    if (hasFocus()) {
        p.setPen(QPen(m_focusRing, 2));
        p.setBrush(Qt::NoBrush);
        const double r = std::max(0.0, m_look.radius - 1.5);
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), r, r);
    }
}

void PressableFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // May delete this button (a sheet replaced by another); nothing of it is touched afterwards.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// FlowRow

FlowRow::FlowRow(double share, int gap, QWidget* parent)
    : QWidget(parent)
    , m_share(share)
    , m_gap(gap)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlowRow::add(QWidget* child)
{
    child->setParent(this);
    m_children.append(child);
    child->show();
    updateGeometry();
}

int FlowRow::arrange(int width, bool apply) const
{
    const int itemW = std::max(1, static_cast<int>(m_share * width));
    const int perRow = std::max(1, (width + m_gap) / (itemW + m_gap));
    int y = 0;
    for (qsizetype first = 0; first < m_children.size(); first += perRow) {
        const qsizetype count = std::min<qsizetype>(perRow, m_children.size() - first);
        int rowH = 0;
        for (qsizetype i = first; i < first + count; ++i) {
            QWidget* c = m_children[i];
            rowH = std::max(rowH, c->hasHeightForWidth() ? c->heightForWidth(itemW) : c->sizeHint().height());
        }
        const int rowW = static_cast<int>(count) * itemW + static_cast<int>(count - 1) * m_gap;
        int x = (width - rowW) / 2;
        if (apply)
            for (qsizetype i = first; i < first + count; ++i, x += itemW + m_gap)
                m_children[i]->setGeometry(x, y, itemW, rowH);
        y += rowH + m_gap;
    }
    return m_children.isEmpty() ? 0 : y - m_gap;
}

int FlowRow::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize FlowRow::sizeHint() const
{
    return {300, heightForWidth(300)};
}

QSize FlowRow::minimumSizeHint() const
{
    return {0, 0};
}

void FlowRow::resizeEvent(QResizeEvent*)
{
    arrange(width(), true);
}

// Building blocks

TextStyle textStyle(double px, const QString& color, int weight, double lineHeight, double letterSpacing)
{
    return {.px = px,
            .weight = weight,
            .color = cssColor(color),
            .letterSpacing = letterSpacing,
            .lineHeight = lineHeight,
            .monospace = false};
}

TextBlock* textBlock(const QString& text, const TextStyle& style, Qt::Alignment align)
{
    return new TextBlock({TextRun{.text = text, .style = style}}, align);
}

TextBlock* sheetHeader(const QString& title, const QString& captionEn, const ThemePalette& tc)
{
    auto* header =
        new TextBlock({TextRun{.text = title, .style = textStyle(20, tc.ink, 600)}, TextRun::spacer(10),
                       TextRun{.text = captionEn.toUpper(), .style = textStyle(12, tc.gold, 400, 0, 1.5)}});
    header->setObjectName(QStringLiteral("sheetHeader"));
    header->setContentsMargins(0, 0, kCloseButtonRoom, 0);
    return header;
}

SheetColumn::SheetColumn(QWidget* owner)
    : m_layout(new QVBoxLayout(owner))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

QWidget* SheetColumn::add(QWidget* widget, int above)
{
    if (above > 0) m_layout->addSpacing(above);
    m_layout->addWidget(widget);
    return widget;
}

void SheetColumn::space(int px)
{
    m_layout->addSpacing(px);
}

QWidget* listRow(GlyphTile* tile, QWidget* column, const ThemePalette& tc)
{
    auto* row = new FrameBox({.fill = {}, .border = cssColor(tc.line), .radius = 0, .topRuleOnly = true});
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(12);
    layout->addWidget(tile, 0, Qt::AlignTop);
    layout->addWidget(column, 1);
    return row;
}

QWidget* infoCard(GlyphTile* tile, QWidget* column, const ThemePalette& tc)
{
    auto* card = new FrameBox({.fill = {}, .border = cssColor(tc.line), .radius = 12, .topRuleOnly = false});
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(tile, 0, Qt::AlignVCenter);
    layout->addWidget(column, 1, Qt::AlignVCenter);
    return card;
}

QWidget* stack(std::initializer_list<QWidget*> items, std::initializer_list<int> gaps)
{
    auto* box = new QWidget;
    SheetColumn column(box);
    auto gap = gaps.begin();
    for (QWidget* item : items) {
        column.add(item, gap != gaps.end() ? *gap : 0);
        if (gap != gaps.end()) ++gap;
    }
    return box;
}

PressableFrame* textButton(const QString& label, const TextStyle& labelStyle, const QColor& fill,
                           const QColor& border, int padY, const QColor& focusRing)
{
    auto* button =
        new PressableFrame({.fill = fill, .border = border, .radius = 14, .topRuleOnly = false}, focusRing);
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(8, padY, 8, padY);
    layout->addWidget(textBlock(label, labelStyle, Qt::AlignHCenter));
    button->setAccessibleName(label);
    button->freezeContent();
    return button;
}

QString shortDate(QDate date)
{
    return QStringLiteral("%1/%2").arg(date.month()).arg(date.day());
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace hl
