#include "screens/main/dock.h"

#include "i18n/catalogue.h"
#include "platform/clock.h"
#include "ui/animated_value.h"
#include "ui/style.h"
#include "util/css_color.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace hl {

namespace {

constexpr int kReadoutPadX = 14;
constexpr int kReadoutPadY = 4;
constexpr int kReadoutGap = 8;

} // namespace

ReadoutButton::ReadoutButton(const Clock& clock, QWidget* parent)
    : QAbstractButton(parent)
    , m_hold(clock.createTimer())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::pressed, this, [this] {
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

void ReadoutButton::setThemePalette(const ThemePalette& palette)
{
    m_ink = cssColor(palette.ink);
    m_faint = cssColor(palette.inkFaint);
    update();
}

QSize ReadoutButton::sizeHint() const
{
    const QFontMetrics date(pixelFont(this, 13, 500, 0.3));
    const QFontMetrics day(pixelFont(this, 11, 400, 1));
    const int w = date.horizontalAdvance(text()) + kReadoutGap + day.horizontalAdvance(m_weekday);
    return {w + 2 * kReadoutPadX, std::max(date.height(), day.height()) + 2 * kReadoutPadY};
}

void ReadoutButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (isDown()) p.setOpacity(0.7);
    const QFont dateFont = pixelFont(this, 13, 500, 0.3);
    const QFont dayFont = pixelFont(this, 11, 400, 1);
    const QFontMetrics date(dateFont);
    const QFontMetrics day(dayFont);
    const int total = date.horizontalAdvance(text()) + kReadoutGap + day.horizontalAdvance(m_weekday);
    const int x = (width() - total) / 2;
    // The two texts share their baseline.
    const int baseline = (height() + date.ascent() - date.descent()) / 2;
    p.setFont(dateFont);
    p.setPen(m_ink);
    p.drawText(x, baseline, text());
    p.setFont(dayFont);
    p.setPen(m_faint);
    p.drawText(x + date.horizontalAdvance(text()) + kReadoutGap, baseline, m_weekday);
    if (showsFocusRing(this)) {
        p.setOpacity(1);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_faint, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
}

void ReadoutButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((enter && event->modifiers().testFlag(Qt::ShiftModifier)) || event->key() == Qt::Key_Menu) {
        emit longPressed();
        event->accept();
        return;
    }
    if (enter && !event->isAutoRepeat()) {
        animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

Dock::Dock(const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_row(new QWidget(this))
    , m_rowLayout(new QHBoxLayout(m_row))
    , m_readout(new ReadoutButton(clock, this))
    , m_offset(new AnimatedValue(140, this))
    , m_hideTimer(clock.createTimer())
    , m_rowTimer(clock.createTimer())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 2, 10, 8);
    column->setSpacing(0);
    m_rowLayout->setContentsMargins(0, 0, 0, 8);
    m_rowLayout->setSpacing(4);
    m_rowLayout->addStretch(1);
    for (LayerKey key : kLayerKeys) {
        auto* button = new QPushButton(m_row);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QPushButton::clicked, this, [this, button, key] {
            // The store decides; the button shows what it says when the layers come back.
            button->setChecked(!button->isChecked());
            restartHideTimer();
            emit layerToggled(key);
        });
        m_rowLayout->addWidget(button);
        m_layerButtons[key] = button;
    }
    m_rowLayout->addStretch(1);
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
}

Dock::~Dock() = default;

double Dock::offset() const
{
    return m_offset->value();
}

QPushButton* Dock::layerButton(LayerKey key) const
{
    return m_layerButtons.at(key);
}

void Dock::setThemePalette(const ThemePalette& palette)
{
    m_palette = palette;
    restyle();
}

void Dock::restyle()
{
    const ThemePalette& tc = m_palette;
    const QString style = QStringLiteral(
        "QPushButton { padding: 6px 9px; border-radius: 8px; border: 1px solid transparent; font-size: 12px;"
        " color: %1; background: transparent; }"
        "QPushButton:checked { background: %2; border-color: %2; color: %3; }"
        "QPushButton:focus { border-color: %4; }"
        "QPushButton:checked:focus { border-color: %1; }");
    m_row->setStyleSheet(style.arg(qssColor(tc.inkDim), qssColor(tc.gold), qssColor(tc.bg), qssColor(tc.line)));
    m_readout->setThemePalette(tc);
    update();
}

void Dock::setTexts(const Translator& tr)
{
    for (const auto& [key, button] : m_layerButtons)
        button->setText(tr.t(QStringLiteral("dock.") + enumName(key)));
}

void Dock::setRingsOffered(bool offered)
{
    m_ringsOffered = offered;
    for (const auto& [key, button] : m_layerButtons) {
        const bool ring = key != LayerKey::Prayer && key != LayerKey::Verse;
        button->setVisible(!ring || offered);
    }
}

void Dock::setLayers(const Layers& layers)
{
    for (const auto& [key, button] : m_layerButtons)
        button->setChecked(layers.isOn(key));
}

void Dock::setShownDate(const QDate& date, bool isToday, const Translator& tr)
{
    const QJsonArray names = tr.object(u"weekday.full").toArray();
    QString weekday = names.at(date.dayOfWeek() % 7).toString();
    if (isToday) weekday += QStringLiteral(" · ") + tr.t(u"date.today");
    m_readout->setTexts(date.toString(QStringLiteral("yyyy.MM.dd")), weekday);
    m_readout->setAccessibleName(m_readout->dateText() + u' ' + weekday);
    m_readout->setAccessibleDescription(tr.t(u"desktop.readoutHint"));
}

void Dock::reveal()
{
    m_shown = true;
    m_offset->animateTo(0, kSlideMs);
    restartHideTimer();
}

void Dock::hideDock()
{
    m_shown = false;
    setRowShown(false);
    m_hideTimer->stop();
    m_offset->animateTo(m_hiddenOffset, kSlideMs);
}

void Dock::restartHideTimer()
{
    m_hideTimer->start(kHideMs, [this] { hideDock(); });
}

void Dock::setRowShown(bool shown)
{
    if (shown == m_rowShown) return;
    m_rowShown = shown;
    m_row->setVisible(shown);
    if (shown)
        m_rowTimer->start(kRowMs, [this] { setRowShown(false); });
    else
        m_rowTimer->stop();
    updateGeometry();
    emit heightChanged();
}

void Dock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_hiddenOffset = height() + 8;
    m_laidOut = true;
    // While hidden the dock follows its own height at once, so it never peeks out.
    if (!m_shown) m_offset->setValue(m_hiddenOffset);
}

void Dock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), cssColor(m_palette.panel));
    p.fillRect(QRect(0, 0, width(), 1), cssColor(m_palette.line));
}

} // namespace hl
