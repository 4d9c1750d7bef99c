/*
 * Drives adjust mode: a gesture layer over the stage and a bottom bar, both children of the screen
 * and hidden until setActive(true). Pan and pinch read the store's placement when they start and
 * write patches derived from it through moveArt. moveArt marks the placement dirty and persists it
 * on a timer at most once per kPlacementWriteMs, and again when the gesture ends. Keys pressed on
 * the layer set the placement directly. place must be given the stage and the screen size, and the
 * bar is measured only while the mode is active.
 */
#include "screens/main/adjust_mode.h"

#include "i18n/language_context.h"
#include "platform/clock.h"
#include "ui/button.h"
#include "ui/card.h"
#include "ui/column.h"
#include "ui/gesture_area.h"
#include "ui/text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace hl {

namespace {

using namespace metrics;

// Each arrow key changes the offset by 0.02 in the units a drag uses. On a 400 px dial, with a
// radius of 200, that is about 4 px.
constexpr double kArtKeyStep = 0.02;
// Plus multiplies the scale by 1.05 and minus divides by it, so one of each returns to the same
// scale within the store's limits.
constexpr double kArtKeyScale = 1.05;

} // namespace

AdjustMode::AdjustMode(const ScreenServices& services, QWidget* screen, std::function<int()> dialSize)
    : QObject(screen)
    , m_services(services)
    , m_dialSize(std::move(dialSize))
    , m_layer(new GestureArea(services.clock, screen))
    , m_bar(new Card({.fill = ThemeColor::Panel, .border = ThemeColor::Line, .frame = CardFrame::TopRule},
                     screen))
    , m_write(services.clock.createTimer())
{
    // The layer's child is an empty widget: the layer only catches input.
    m_layer->setChild(new QWidget);
    // The layer needs strong focus to receive the keys that its event filter turns into moves.
    m_layer->setFocusPolicy(Qt::StrongFocus);
    m_layer->installEventFilter(this);
    // The radius is half the dial's side, with 1 as the fallback so a zero size never divides by
    // zero. For a 300 px dial the radius is 150, so a 75 px drag adds 0.5 to the offset.
    const auto radius = [this] {
        const double r = m_dialSize() / 2.0;
        return r > 0 ? r : 1.0;
    };
    // Each gesture records the placement when it starts, and every update patches from that record
    // rather than from the last update, so offsets do not pile up. A pan's patch sets only the
    // offsets and a pinch's only the scale. An empty patch at the end writes nothing and only
    // flushes to storage.
    m_layer->setGestures(Simultaneous(
        Pan()
            .onStart([this] { m_start = m_services.store.currentArtXform(); })
            .onUpdate([this, radius](const GestureEvent& e) {
                moveArt({.offX = m_start.offX + e.translationX / radius(),
                         .offY = m_start.offY + e.translationY / radius()},
                        false);
            })
            .onEnd([this] { moveArt({}, true); }),
        Pinch()
            .onStart([this] { m_start = m_services.store.currentArtXform(); })
            .onUpdate([this](const GestureEvent& e) { moveArt({.scale = m_start.scale * e.scale}, false); })
            .onEnd([this] { moveArt({}, true); })));
    m_layer->hide();

    auto* column = new QVBoxLayout(m_bar);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(kGapItems);
    m_hint = new TextBlock(QString(), textStyle(kTextHint, ThemeColor::InkDim), Qt::AlignHCenter);
    column->addWidget(m_hint);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kGapItems);
    // Stretches on both sides centre the two buttons, and the Maximum size policy keeps each at
    // its size hint.
    buttons->addStretch(1);
    ButtonStyle reset = ButtonStyle::quiet(kTextBody, 10, kRadiusCard);
    reset.padding = QMargins(20, 10, 20, 10);
    ButtonStyle done = ButtonStyle::primary(kTextBody, 10, kRadiusCard);
    done.padding = QMargins(28, 10, 28, 10);
    m_reset = new Button(reset);
    m_done = new Button(done);
    for (Button* b : {m_reset, m_done}) {
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(m_reset, &QAbstractButton::clicked, this, [this] { m_services.store.resetArtXform(); });
    connect(m_done, &QAbstractButton::clicked, this, &AdjustMode::doneRequested);
    // The bar's filter only watches for LanguageChange, which triggers retranslate.
    m_bar->installEventFilter(this);
    m_bar->hide();
    retranslate();
}

AdjustMode::~AdjustMode() = default;

QWidget* AdjustMode::bar() const
{
    return m_bar;
}

// Calling with the current state does nothing. When turning on, the bar is placed before it shows
// and raised above the layer. Focus goes to the layer so its keys reach the filter. Turning off
// with unsaved placement persists it at once.
void AdjustMode::setActive(bool on)
{
    if (on == m_active) return;
    m_active = on;
    if (on) placeBar();
    m_layer->setVisible(on);
    m_bar->setVisible(on);
    if (on) {
        m_layer->raise();
        m_bar->raise();
        m_layer->setFocus(Qt::OtherFocusReason);
    } else if (m_dirty) {
        moveArt({}, true);
    }
}

// The stage geometry is always applied. The bar waits, because measuring it while inactive would
// load its fonts.
void AdjustMode::place(const QRect& stage, int width, int height)
{
    m_layer->setGeometry(stage);
    m_screenSize = QSize(width, height);
    // Measuring the bar's texts loads their fonts: a hidden bar waits until adjust mode begins.
    if (m_active) placeBar();
}

// The bar spans the full width along the bottom, at the height its layout needs for that width. On
// an 800 × 600 screen with a 90 px bar, it sits at y = 510.
void AdjustMode::placeBar()
{
    const int width = m_screenSize.width();
    const int barHeight = heightAt(m_bar->layout(), width);
    m_bar->setGeometry(0, m_screenSize.height() - barHeight, width, barHeight);
    m_bar->raise();
}

// A patch with at least one field set goes to the store without being persisted, and marks the
// placement dirty.
void AdjustMode::moveArt(const ArtTransformPatch& patch, bool gestureEnded)
{
    SettingsStore& store = m_services.store;
    if (patch.scale || patch.offX || patch.offY) {
        store.setArtXform(patch, false);
        m_dirty = true;
    }
    const auto persist = [this] {
        // std::exchange reads and clears the flag together, so each batch of changes is persisted
        // once.
        if (!std::exchange(m_dirty, false)) return;
        m_services.store.persistArtXforms();
    };
    if (gestureEnded) {
        m_write->stop();
        persist();
    } else if (!m_write->isActive()) {
        // A few writes a second at most; the last one comes when the gesture ends.
        m_write->start(kPlacementWriteMs, persist);
    }
}

void AdjustMode::retranslate()
{
    const LanguageContext& lang = m_services.language;
    m_hint->setPlain(lang.t(u"adjust.hint"));
    m_reset->setText(lang.t(u"adjust.reset"));
    m_done->setText(lang.t(u"adjust.done"));
    m_layer->setAccessibleName(lang.t(u"desktop.adjustArea"));
}

bool AdjustMode::eventFilter(QObject* watched, QEvent* event)
{
    // LanguageChange is seen on the bar, and the event still goes on to the base filter.
    if (watched == m_bar && event->type() == QEvent::LanguageChange) retranslate();
    if (watched != m_layer || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    // The keyboard's way to place the illustration: arrows move it, plus and minus resize it, Escape is Done.
    const auto* key = static_cast<QKeyEvent*>(event);
    SettingsStore& store = m_services.store;
    // Each key patches from the placement in force now, so repeated presses accumulate.
    const ArtTransform now = store.currentArtXform();
    switch (key->key()) {
    case Qt::Key_Left:
        store.setArtXform({.offX = now.offX - kArtKeyStep});
        return true;
    case Qt::Key_Right:
        store.setArtXform({.offX = now.offX + kArtKeyStep});
        return true;
    case Qt::Key_Up:
        store.setArtXform({.offY = now.offY - kArtKeyStep});
        return true;
    case Qt::Key_Down:
        store.setArtXform({.offY = now.offY + kArtKeyStep});
        return true;
    case Qt::Key_Plus:
    // Equal counts as plus, since plus is Shift+Equal on many layouts.
    case Qt::Key_Equal:
        store.setArtXform({.scale = now.scale * kArtKeyScale});
        return true;
    case Qt::Key_Minus:
        store.setArtXform({.scale = now.scale / kArtKeyScale});
        return true;
    case Qt::Key_Escape:
        emit doneRequested();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace hl
