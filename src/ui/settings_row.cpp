#include "ui/settings_row.h"

#include "ui/toggle_switch.h"

#include "ui/animated_value.h"
#include "util/css_color.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace hl {

namespace {

const QString kArrowGlyph = QStringLiteral("\u203a");

QLabel* makeLabel(QWidget* parent, int pixelSize)
{
    auto* label = new QLabel(parent);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    label->setFont(f);
    // The row takes the clicks; its texts are only shown.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    // Inside a button a label would take the button's text colour; these keep the one they are given.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

// An information row is text a screen reader reads out, not a button it could press; a row around a control
// is only the group that names it.
class RowAccessible final : public QAccessibleWidget {
public:
    RowAccessible(SettingsRow* row, QAccessible::Role role)
        : QAccessibleWidget(row, role)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        const auto* row = static_cast<const SettingsRow*>(widget());
        if (t == QAccessible::Name) return row->label();
        if (t == QAccessible::Description)
            return row->kind() == SettingsRow::Kind::Info ? row->value() : row->hint();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* rowAccessibleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(SettingsRow::staticMetaObject.className())) return nullptr;
    auto* row = static_cast<SettingsRow*>(object);
    switch (row->kind()) {
    case SettingsRow::Kind::Leads:
        return nullptr; // a plain button
    case SettingsRow::Kind::Info:
        return new RowAccessible(row, QAccessible::StaticText);
    case SettingsRow::Kind::Control:
        return new RowAccessible(row, QAccessible::Grouping);
    }
    return nullptr;
}

void focusRing(QPainter& p, const QRect& rect, const QColor& color, double radius)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect).adjusted(2, 2, -2, -2), radius, radius);
}

} // namespace

void scrollIntoView(QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->ensureWidgetVisible(widget, 0, 0);
            return;
        }
    }
}

SettingsRow::SettingsRow(Kind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_label(makeLabel(this, kLabelPx))
    , m_hint(makeLabel(this, kValuePx))
    , m_value(makeLabel(this, kValuePx))
    , m_arrow(makeLabel(this, kArrowPx))
    , m_pressFade(new QGraphicsOpacityEffect(this))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(rowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    m_label->setWordWrap(true);
    m_hint->setWordWrap(true);
    m_hint->hide();
    m_arrow->setText(kArrowGlyph);
    m_arrow->setVisible(kind == Kind::Leads);
    m_value->hide();

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_label);
    texts->addWidget(m_hint);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(0);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
    // Only a row with an arrow keeps the gap, so a row without one ends its value at the margin.
    if (kind == Kind::Leads) row->addSpacing(kArrowGap);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);

    m_pressFade->setOpacity(kPressedOpacity);
    m_pressFade->setEnabled(false);
    setGraphicsEffect(m_pressFade);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    if (kind == Kind::Leads) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::pressed, this, [this] { m_pressFade->setEnabled(true); });
        connect(this, &QAbstractButton::released, this, [this] { m_pressFade->setEnabled(false); });
    } else {
        setFocusPolicy(kind == Kind::Info ? Qt::TabFocus : Qt::NoFocus);
        // Only what leads somewhere reacts to a press.
        setAttribute(Qt::WA_TransparentForMouseEvents, kind == Kind::Info);
    }
}

void SettingsRow::setLabel(const QString& label)
{
    m_label->setText(label);
    refreshAccessibleText();
}

QString SettingsRow::label() const
{
    return m_label->text();
}

void SettingsRow::setHint(const QString& hint)
{
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
    refreshAccessibleText();
}

QString SettingsRow::hint() const
{
    return m_hint->text();
}

void SettingsRow::setValue(const QString& value)
{
    m_value->setText(value);
    m_value->setVisible(!value.isEmpty());
    refreshAccessibleText();
}

QString SettingsRow::value() const
{
    return m_value->text();
}

void SettingsRow::setControl(QWidget* control)
{
    delete m_control;
    m_control = control;
    if (control) static_cast<QHBoxLayout*>(layout())->addWidget(control, 0, Qt::AlignVCenter);
}

void SettingsRow::setLast(bool last)
{
    m_last = last;
    update();
}

void SettingsRow::setThemePalette(const ThemePalette& palette)
{
    setTextColor(m_label, cssColor(palette.ink));
    setTextColor(m_hint, cssColor(palette.inkDim));
    setTextColor(m_value, cssColor(palette.inkDim));
    setTextColor(m_arrow, cssColor(palette.inkFaint));
    m_line = cssColor(palette.line);
    m_focus = cssColor(palette.gold);
    update();
}

void SettingsRow::refreshAccessibleText()
{
    // A button is read by its name and what it currently shows ("Language", "English").
    if (m_kind != Kind::Leads) return;
    setAccessibleName(label());
    setAccessibleDescription(value());
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_last) p.fillRect(QRect(0, height() - 1, width(), 1), m_line);
    if (hasFocus()) focusRing(p, rect(), m_focus, 10);
}

void SettingsRow::keyPressEvent(QKeyEvent* event)
{
    if (m_kind == Kind::Leads && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsRow::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    scrollIntoView(this);
}

SettingsCard::SettingsCard(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

void SettingsCard::addRow(SettingsRow* row)
{
    if (!m_list.isEmpty()) m_list.last()->setLast(false);
    m_list << row;
    row->setLast(true);
    m_rows->addWidget(row);
}

void SettingsCard::setThemePalette(const ThemePalette& palette)
{
    m_face = cssColor(palette.bg2);
    for (SettingsRow* row : m_list)
        row->setThemePalette(palette);
    update();
}

void SettingsCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_face);
    p.drawRoundedRect(rect(), kCornerRadius, kCornerRadius);
}

} // namespace hl
