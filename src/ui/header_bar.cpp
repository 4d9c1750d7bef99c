/*
 * Provides the header's back button and the bar that holds it. BackButton sizes itself from its
 * glyph's advance plus padding, paints the glyph centred in ink, and dims while held. HeaderBar
 * lays out the back button and a bold title in a fixed-height row, fills its background itself,
 * and re-emits the button's clicks as backClicked.
 */
#include "ui/header_bar.h"

#include "ui/focus_ring.h"
#include "ui/metrics.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace hl {

namespace {
const QString kBackGlyph = QStringLiteral("\u2039");
}

BackButton::BackButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: a click on the button does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setPixelSize(kGlyphPx);
    setFont(f);
    // The pressed state changes the look, so repaint on press and release.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

QSize BackButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The glyph sits in a 26 px line box with 8 px of pressable margin on every side.
    return {fm.horizontalAdvance(kBackGlyph) + 2 * kPadding, kGlyphPx + 2 * kPadding};
}

void BackButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The focus ring drawn below is dimmed along with the glyph while the button is down.
    p.setOpacity(isDown() ? kPressedOpacity : 1.0);
    p.setPen(themeColor(ThemeColor::Ink));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, kBackGlyph);
    if (showsFocusRing(this)) paintFocusRing(p, rect(), metrics::kRadiusToggle);
}

HeaderBar::HeaderBar(QWidget* parent)
    : QWidget(parent)
    , m_back(new BackButton(this))
    , m_title(new QLabel(this))
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    row->setSpacing(0);
    row->addWidget(m_back, 0, Qt::AlignVCenter);
    // A 4 px gap separates the arrow from the title, whose stretch of 1 takes the rest of the
    // width.
    row->addSpacing(4);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    QFont f = m_title->font();
    f.setPixelSize(kTitlePx);
    f.setWeight(QFont::DemiBold);
    m_title->setFont(f);
    // A signal-to-signal connection, so users of the bar need not reach into the button.
    connect(m_back, &QAbstractButton::clicked, this, &HeaderBar::backClicked);
}

void HeaderBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString HeaderBar::title() const
{
    return m_title->text();
}

void HeaderBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background is filled from the theme on every paint, so the bar follows a change of theme
    // without a palette change.
    p.fillRect(rect(), themeColor(ThemeColor::Bg));
}

} // namespace hl
