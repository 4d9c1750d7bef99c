/*
 * Implements the dock's date read-out and the dock that holds it above the layer toggles.
 * ReadoutButton splits a press into activated (released early) or longPressed (held kLongPressMs,
 * or Shift+Enter and the menu key) using a clock timer started on press and stopped on release.
 * Dock forwards toggle presses as layerToggled, opens and closes the toggle row from the read-out,
 * and slides by animating a downward offset that its owner reads on offsetChanged to place it. The
 * hide timer and the row timer each re-arm themselves while the keyboard's focus is inside, and
 * resizeEvent keeps the hidden offset at the dock's height + 8.
 */
#include "screens/main/dock.h"

#include "i18n/language_context.h"
#include "platform/clock.h"
#include "ui/animated_value.h"
#include "ui/button.h"
#include "ui/card.h"
#include "ui/column.h"
#include "ui/flow_layout.h"
#include "ui/focus_ring.h"
#include "ui/text.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace hl {

namespace {

using namespace metrics;

// sizeHint and paintEvent add up the same padding, gap and text widths, so the drawn texts fit the
// hinted size.
constexpr int kReadoutPadX = 14;
constexpr int kReadoutPadY = 4;
constexpr int kReadoutGap = 8;

TextStyle dateStyle()
{
    return textStyle(kTextNote, ThemeColor::Ink, kMedium, 0, 0.3);
}

TextStyle weekdayStyle()
{
    return textStyle(kTextOverline, ThemeColor::InkFaint, kRegular, 0, 1);
}

// A layer toggle: 12 px `inkDim` in a 1 px transparent border, radius 8; on, filled `gold` with `bg` text.
ButtonStyle toggleStyle()
{
    ButtonStyle s = ButtonStyle::pill();
    s.textPx = kTextCaption;
    s.padding = QMargins(9, 6, 9, 6);
    s.radius = kRadiusToggle;
    s.border = std::nullopt;
    return s;
}

} // namespace

// The hold timer comes from the injected Clock, so long-press timing follows that clock.
ReadoutButton::ReadoutButton(const Clock& clock, QWidget* parent)
    : QAbstractButton(parent)
    , m_hold(clock.createTimer())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::pressed, this, [this] {
        // Cleared on every press, so only a press that itself outlasts kLongPressMs suppresses its
        // own click.
        m_long = false;
        m_hold->start(kLongPressMs, [this] {
            m_long = true;
            emit longPressed();
        });
        update();
    });
    connect(this, &QAbstractButton::released, this, [this] {
        m_hold->stop();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A press held long enough has already opened the calendar; its release is not a press as well.
        if (!std::exchange(m_long, false)) emit activated();
    });
}

ReadoutButton::~ReadoutButton() = default;

void ReadoutButton::setTexts(const QString& date, const QString& weekday)
{
    setText(date);
    m_weekday = weekday;
    updateGeometry();
    update();
}

QSize ReadoutButton::sizeHint() const
{
    const QFontMetrics date(styledFont(dateStyle(), font()));
    const QFontMetrics day(styledFont(weekdayStyle(), font()));
    // For example, a 80 px date, the 8 px gap and a 50 px weekday make 138 px, and the 14 px
    // padding on each side gives a width of 166.
    const int w = date.horizontalAdvance(text()) + kReadoutGap + day.horizontalAdvance(m_weekday);
    return {w + 2 * kReadoutPadX, std::max(date.height(), day.height()) + 2 * kReadoutPadY};
}

void ReadoutButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (showsFocusRing(this)) paintFocusRing(p, rect(), kRadiusToggle);
    if (isDown()) p.setOpacity(0.7);
    const QFont dateFont = styledFont(dateStyle(), font());
    const QFont dayFont = styledFont(weekdayStyle(), font());
    const QFontMetrics date(dateFont);
    const QFontMetrics day(dayFont);
    const int total = date.horizontalAdvance(text()) + kReadoutGap + day.horizontalAdvance(m_weekday);
    // Centred as one run: width 200 and total 138 give x = 31; the baseline centres the date's
    // ascent-to-descent box, so height 30, ascent 14 and descent 4 give (30 + 10) / 2 = 20.
    const int x = (width() - total) / 2;
    // The two texts share their baseline.
    const int baseline = (height() + date.ascent() - date.descent()) / 2;
    p.setFont(dateFont);
    p.setPen(themeColor(ThemeColor::Ink));
    p.drawText(x, baseline, text());
    p.setFont(dayFont);
    p.setPen(themeColor(ThemeColor::InkFaint));
    p.drawText(x + date.horizontalAdvance(text()) + kReadoutGap, baseline, m_weekday);
}

void ReadoutButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // These keys emit longPressed straight away, without the hold timer; plain Enter and Space
    // fall through to the base class, whose click emits activated.
    if ((enter && event->modifiers().testFlag(Qt::ShiftModifier)) || event->key() == Qt::Key_Menu) {
        emit longPressed();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

Dock::Dock(const Clock& clock, const LanguageContext& language, QWidget* parent)
    : QWidget(parent)
    , m_language(language)
    , m_row(new QWidget(this))
    , m_readout(new ReadoutButton(clock, this))
    , m_offset(new AnimatedValue(140, this))
    , m_hideTimer(clock.createTimer())
    , m_rowTimer(clock.createTimer())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 2, 10, 8);
    column->setSpacing(0);
    // Its bottom margin of 8 px separates the toggles from the read-out when the row is visible.
    auto* row = new FlowLayout(m_row, kGapSmall, 0, Qt::AlignHCenter);
    row->setContentsMargins(0, 0, 0, 8);
    // One button per kLayerKeys entry, kept by key so setLayers, retranslate and layerButton find
    // it; layerButton uses at(), which throws for a key that is not in the map.
    for (LayerKey key : kLayerKeys) {
        auto* button = new Button(toggleStyle(), QString(), m_row);
        connect(button, &QAbstractButton::clicked, this, [this, button, key] {
            // The store decides; the button shows what it says when the layers come back.
            button->setChecked(!button->isChecked());
            restartHideTimer();
            emit layerToggled(key);
        });
        row->addWidget(button);
        m_layerButtons[key] = button;
    }
    // Starts hidden to agree with m_rowShown being false, since setRowShown returns early when the
    // state is unchanged.
    m_row->hide();
    column->addWidget(m_row);

    auto* readoutRow = new QHBoxLayout;
    readoutRow->setContentsMargins(0, 0, 0, 0);
    readoutRow->addStretch(1);
    readoutRow->addWidget(m_readout);
    readoutRow->addStretch(1);
    column->addLayout(readoutRow);

    connect(m_readout, &ReadoutButton::activated, this, [this] {
        setRowShown(!m_rowShown);
        restartHideTimer();
    });
    connect(m_readout, &ReadoutButton::longPressed, this, &Dock::calendarRequested);
    connect(m_offset, &AnimatedValue::changed, this, &Dock::offsetChanged);
    // Below the window's edge the readout is no Tab stop: the first Tab would land out of sight.
    m_readout->setFocusPolicy(Qt::NoFocus);
    // Sets the toggle texts now; the read-out stays empty until the first setShownDate, because
    // retranslate only redraws a valid date.
    retranslate();
}

Dock::~Dock() = default;

double Dock::offset() const
{
    return m_offset->value();
}

QAbstractButton* Dock::layerButton(LayerKey key) const
{
    return m_layerButtons.at(key);
}

int Dock::heightForWidth(int width) const
{
    return heightAt(layout(), width);
}

void Dock::retranslate()
{
    for (const auto& [key, button] : m_layerButtons)
        button->setText(m_language.t(QStringLiteral("dock.") + enumName(key)));
    // Re-derives the weekday and the "Today" suffix in the new language from the stored date and
    // flag.
    if (m_date.isValid()) setShownDate(m_date, m_today);
}

void Dock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void Dock::setRingsOffered(bool offered)
{
    for (const auto& [key, button] : m_layerButtons) {
        // Prayer and Verse stay visible whatever is offered; every other layer follows the flag.
        const bool ring = key != LayerKey::Prayer && key != LayerKey::Verse;
        button->setVisible(!ring || offered);
    }
    updateGeometry();
    // Hiding buttons can remove a wrapped line of the flow row, so the owner must lay out again.
    emit heightChanged();
}

void Dock::setLayers(const Layers& layers)
{
    for (const auto& [key, button] : m_layerButtons)
        button->setChecked(layers.isOn(key));
}

void Dock::setShownDate(const QDate& date, bool isToday)
{
    m_date = date;
    m_today = isToday;
    const Translator& tr = m_language.translator();
    const QJsonArray names = tr.object(u"weekday.full").toArray();
    // dayOfWeek runs 1 (Monday) to 7 (Sunday); % 7 turns Sunday into 0, so the names are read
    // Sunday first: Friday 5 gives index 5, Sunday 7 gives index 0.
    QString weekday = names.at(date.dayOfWeek() % 7).toString();
    if (isToday) weekday += QStringLiteral(" · ") + tr.t(u"date.today");
    m_readout->setTexts(date.toString(QStringLiteral("yyyy.MM.dd")), weekday);
    m_readout->setAccessibleName(m_readout->dateText() + u' ' + weekday);
    m_readout->setAccessibleDescription(tr.t(u"desktop.readoutHint"));
}

void Dock::reveal()
{
    m_shown = true;
    // The read-out is a Tab stop only while the dock is shown; hideDock takes that away again.
    m_readout->setFocusPolicy(Qt::StrongFocus);
    m_offset->animateTo(0, kSlideMs);
    restartHideTimer();
}

void Dock::hideDock()
{
    // The window's own focus, which it gets back when it is active again, though it is not active now.
    const bool hadFocus = isAncestorOf(window()->focusWidget());
    // hadFocus is read before the row closes, because hiding a focused toggle would already move
    // the focus elsewhere.
    m_shown = false;
    setRowShown(false);
    m_readout->setFocusPolicy(Qt::NoFocus);
    m_hideTimer->stop();
    m_offset->animateTo(m_hiddenOffset, kSlideMs);
    emit putAway(hadFocus);
}

bool Dock::holdsKeyboardFocus() const
{
    // Only keyboard use counts, so focus left by a mouse click does not keep the dock up.
    return isKeyboardInUse() && isAncestorOf(QApplication::focusWidget());
}

void Dock::restartHideTimer()
{
    // The callback re-arms the timer while the keyboard's focus stays inside, so the dock goes
    // only after a full kHideMs once the focus has left.
    m_hideTimer->start(kHideMs, [this] {
        // A keyboard user on the dock is still using it, however long they take.
        if (holdsKeyboardFocus())
            restartHideTimer();
        else
            hideDock();
    });
}

void Dock::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken only while the dock is shown; otherwise it goes on to QWidget and so to the
    // parents.
    if (event->key() == Qt::Key_Escape && m_shown) {
        hideDock();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Dock::armRowTimer()
{
    // The same re-arm pattern, but it checks only the row, so focus on the read-out does not keep
    // the row open.
    m_rowTimer->start(kRowMs, [this] {
        // Closing it would throw the focus off the switch in use; it goes once the keyboard has left it.
        if (isKeyboardInUse() && m_row->isAncestorOf(QApplication::focusWidget()))
            armRowTimer();
        else
            setRowShown(false);
    });
}

void Dock::setRowShown(bool shown)
{
    // Repeated calls with the same state neither touch the timers nor emit heightChanged again.
    if (shown == m_rowShown) return;
    m_rowShown = shown;
    m_row->setVisible(shown);
    if (shown)
        armRowTimer();
    else
        m_rowTimer->stop();
    updateGeometry();
    emit heightChanged();
}

void Dock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For example, a height of 60 gives a hidden offset of 68, which puts the dock 8 px past the
    // bottom edge.
    m_hiddenOffset = height() + 8;
    // While hidden the dock follows its own height at once, so it never peeks out.
    if (!m_shown) m_offset->setValue(m_hiddenOffset);
}

void Dock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The TopRule frame draws the Line colour only along the top edge, over the Panel fill.
    paintCard(p, rect(),
              {.fill = ThemeColor::Panel, .border = ThemeColor::Line, .frame = CardFrame::TopRule});
}

} // namespace hl
