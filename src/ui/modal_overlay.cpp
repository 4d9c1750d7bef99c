#include "ui/modal_overlay.h"

#include "platform/freed_memory.h"
#include "ui/accessible_parts.h"
#include "ui/animated_value.h"
#include "ui/card.h"
#include "ui/glyph_button.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

// The card paints its own rounded face and keeps clicks inside it from reaching the backdrop.
class OverlayCard final : public QWidget {
public:
    explicit OverlayCard(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        paintCard(
            p, rect(),
            {.fill = ThemeColor::Bg2, .border = ThemeColor::Line, .radius = ModalOverlay::kCornerRadius},
            event->region());
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

bool isDescendant(const QWidget* w, const QWidget* ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}

} // namespace

ModalOverlay::ModalOverlay(QWidget* owner, CardShape shape)
    : QWidget(owner)
    , m_shape(shape)
    , m_card(new OverlayCard(this))
    , m_cardLayout(new QVBoxLayout(m_card))
    , m_scroll(new QScrollArea(m_card))
    , m_fade(new AnimatedValue(0, this))
    , m_owner(owner)
{
    installAccessibleParts();
    hide();
    setFocusPolicy(Qt::StrongFocus);
    m_cardLayout->setContentsMargins(shape.margins);
    m_cardLayout->setSpacing(0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The controls inside take the focus; the overlay itself scrolls with the keys when none has it.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card's face shows through: nothing inside paints a background of its own.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_cardLayout->addWidget(m_scroll);
    m_cardFade = new QGraphicsOpacityEffect(m_card);
    m_cardFade->setEnabled(false);
    m_card->setGraphicsEffect(m_cardFade);
    connect(m_fade, &AnimatedValue::changed, this, &ModalOverlay::applyFade);
    // The overlay goes with the widget that owns it, even after it has moved over to the window.
    connect(owner, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
}

ModalOverlay::~ModalOverlay() = default;

void ModalOverlay::setContent(QWidget* content)
{
    // Taken out first: the scroll area would delete it at once, and the call may come from inside it (a card
    // that leads to the next sheet).
    if (QWidget* old = m_scroll->takeWidget()) {
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
    m_content = content;
    if (content) {
        m_scroll->setWidget(content);
        // The scroll area gives its content a background; the card's face shows through instead.
        content->setAutoFillBackground(false);
        content->installEventFilter(this);
    }
    m_scroll->verticalScrollBar()->setValue(0);
    if (m_close) m_close->raise();
    layoutCard();
}

void ModalOverlay::setShape(const CardShape& shape)
{
    m_shape = shape;
    m_cardLayout->setContentsMargins(shape.margins);
    layoutCard();
}

void ModalOverlay::setBackdropOpacity(double opacity)
{
    m_backdrop = std::clamp(opacity, 0.0, 1.0);
    update();
}

void ModalOverlay::setCloseButton(bool shown, const QString& accessibleName)
{
    if (!shown) {
        delete m_close;
        m_close = nullptr;
        return;
    }
    if (!m_close) {
        auto* button = new GlyphButton(QStringLiteral("\u2715"), accessibleName, m_card);
        // A 28 px ring with 12 px more to press around it, the glyph at 14 px.
        button->setLook({.diameter = metrics::kCloseButton,
                         .glyphPx = 14,
                         .touchMargin = 12,
                         .glyph = ThemeColor::InkDim,
                         .fill = std::nullopt,
                         .border = ThemeColor::Line,
                         .pressedOpacity = 0.6});
        connect(button, &QAbstractButton::clicked, this, &ModalOverlay::close);
        m_close = button;
    }
    m_close->setAccessibleName(accessibleName);
    layoutCard();
}

QRect ModalOverlay::cardGeometry() const
{
    return m_card->geometry();
}

QRegion ModalOverlay::opaqueRegion() const
{
    if (!m_open || !isVisible() || m_fade->value() < 1) return {};
    if (themeColor(ThemeColor::Bg2).alpha() < 255) return {};
    const int edge = themeColor(ThemeColor::Line).alpha() < 255 ? 1 : 0;
    const QRect r = m_card->geometry().adjusted(edge, edge, -edge, -edge);
    // The corners' arcs, with their antialiased pixels, lie within the radius and one pixel more.
    const int k = std::min({kCornerRadius + 1, r.width() / 2, r.height() / 2});
    return QRegion(r.adjusted(k, 0, -k, 0)) + QRegion(r.adjusted(0, k, 0, -k));
}

void ModalOverlay::layoutCard()
{
    if (!m_window) return;
    const QRect area = m_window->rect();
    setGeometry(area);
    const int w =
        static_cast<int>(std::min<double>({m_shape.widthShare * area.width(), double(m_shape.maxWidth),
                                           double(area.width() - 2 * m_shape.sideMargin)}));
    const QMargins& m = m_shape.margins;
    const int innerW = std::max(0, w - m.left() - m.right());
    int contentH = 0;
    if (m_content) {
        contentH = m_content->hasHeightForWidth() ? m_content->heightForWidth(innerW)
                                                  : m_content->sizeHint().height();
        contentH = std::max({contentH, m_content->minimumSizeHint().height(), m_content->minimumHeight()});
    }
    if (m_shape.scrollShare > 0)
        contentH = std::min(contentH, static_cast<int>(m_shape.scrollShare * area.height()));
    const int maxH = static_cast<int>(m_shape.maxHeightShare * area.height());
    const int h = std::min(contentH + m.top() + m.bottom(), maxH);
    m_card->setGeometry((area.width() - w) / 2, (area.height() - h) / 2, std::max(0, w), std::max(0, h));
    if (m_close) {
        const QSize s = m_close->sizeHint();
        // The ring sits 14 px from the top and 16 px from the right; its touch margin reaches beyond.
        const int margin = (s.width() - 28) / 2;
        m_close->move(m_card->width() - 16 - 28 - margin, 14 - margin);
        m_close->raise();
    }
}

void ModalOverlay::open()
{
    QWidget* owner = m_window ? nullptr : parentWidget();
    if (owner) {
        m_window = owner->window();
        setParent(m_window);
        m_window->installEventFilter(this);
    }
    if (!m_window) return;
    // Opened again while open (a new message in the same dialog), it keeps what it will give the focus back
    // to.
    if (!m_open) m_focusBefore = QApplication::focusWidget();
    m_open = true;
    layoutCard();
    raise();
    show();
    m_cardFade->setEnabled(true);
    m_fade->animateTo(1, kFadeMs);
    applyFade();
    // The first control of the card takes the focus, so Tab and Escape work at once.
    QWidget* first = nullptr;
    for (QWidget* w = m_card->nextInFocusChain(); w && w != m_card; w = w->nextInFocusChain()) {
        if (isDescendant(w, m_card) && w->isVisibleTo(m_card) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            first = w;
            break;
        }
    }
    (first ? first : static_cast<QWidget*>(this))->setFocus(Qt::PopupFocusReason);
    emit opened();
}

void ModalOverlay::close()
{
    if (!m_open) return;
    m_open = false;
    m_cardFade->setEnabled(true);
    m_fade->animateTo(0, kFadeMs);
    // The focus goes back to what opened the overlay; when that has gone or been hidden meanwhile (the dock
    // slid away), to the screen that owns the overlay, so the keys go on from there.
    QWidget* back = m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled()
                        ? m_focusBefore.data()
                        : nullptr;
    if (!back && m_owner && m_owner->isVisible()) back = m_owner;
    if (back) back->setFocus(Qt::PopupFocusReason);
    emit closed();
}

void ModalOverlay::applyFade()
{
    const double v = m_fade->value();
    m_cardFade->setOpacity(v);
    // Rendering through the effect costs an offscreen pass on every paint; once opaque it is not needed.
    if (v >= 1) m_cardFade->setEnabled(false);
    if (v <= 0 && !m_open) {
        hide();
        // What the dialog used while open (its thumbnails' pictures among it) goes back to the system.
        returnFreedMemorySoon();
    }
    update();
}

void ModalOverlay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor backdrop(0, 0, 0, static_cast<int>(std::lround(255 * m_backdrop * m_fade->value())));
    // Beneath the card only its rounded corners show the backdrop.
    for (const QRect& r : event->region() - opaqueRegion())
        p.fillRect(r, backdrop);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    m_pressOnBackdrop = !m_card->geometry().contains(event->position().toPoint());
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onBackdrop = !m_card->geometry().contains(event->position().toPoint());
    if (m_pressOnBackdrop && onBackdrop && m_closesOnBackdrop) close();
    m_pressOnBackdrop = false;
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_open) {
        close();
        event->accept();
        return;
    }
    QScrollBar* bar = m_scroll->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) layoutCard();
    if (watched == m_content && event->type() == QEvent::LayoutRequest) layoutCard();
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    QList<QWidget*> chain;
    for (QWidget* w = m_card->nextInFocusChain(); w && w != m_card; w = w->nextInFocusChain())
        if (isDescendant(w, m_card) && w->isVisibleTo(m_card) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    if (chain.isEmpty()) return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype n = chain.size();
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QRegion regionUnderOpenOverlays(const QWidget* widget)
{
    QRegion covered;
    const auto add = [&](const QObjectList& siblings, qsizetype from, const QWidget* parent) {
        for (qsizetype i = from; i < siblings.size(); ++i) {
            const auto* overlay = qobject_cast<const ModalOverlay*>(siblings.at(i));
            if (!overlay || !overlay->isVisible()) continue;
            const QRegion hidden = overlay->opaqueRegion();
            if (!hidden.isEmpty())
                covered +=
                    hidden.translated(overlay->mapTo(parent, QPoint()) - widget->mapTo(parent, QPoint()));
        }
    };
    // Children are painted over their parent, and siblings later in a parent's list over the earlier ones.
    add(widget->children(), 0, widget);
    const QWidget* branch = widget;
    for (const QWidget* parent = widget->parentWidget(); parent && !branch->isWindow();
         branch = parent, parent = parent->parentWidget())
        add(parent->children(), parent->children().indexOf(branch) + 1, parent);
    return covered;
}

} // namespace hl
