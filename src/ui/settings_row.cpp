#include "ui/accessible_parts.h"
#include "ui/settings_row.h"

#include "ui/column.h"
#include "ui/focus_ring.h"
#include "ui/text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace hl {

namespace {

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
    case SettingsRow::Kind::Choice:
        return nullptr; // a plain button, or a radio button
    case SettingsRow::Kind::Info:
        return new RowAccessible(row, QAccessible::StaticText);
    case SettingsRow::Kind::Control:
        return new RowAccessible(row, QAccessible::Grouping);
    }
    return nullptr;
}

TextBlock* rowText(double px, ThemeColor color, QWidget* parent, Qt::Alignment align = Qt::AlignLeft)
{
    auto* block = new TextBlock(QString(), textStyle(px, color), align, parent);
    // The row takes the clicks; its texts are only shown.
    block->setAttribute(Qt::WA_TransparentForMouseEvents);
    return block;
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
    , m_pressFade(new QGraphicsOpacityEffect(this))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(rowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    const bool choice = kind == Kind::Choice;
    m_label = rowText(choice ? metrics::kTextLead : metrics::kTextLabel, ThemeColor::Ink, this);
    m_hint = rowText(metrics::kTextBody, ThemeColor::InkDim, this);
    m_value = rowText(metrics::kTextBody, ThemeColor::InkDim, this, Qt::AlignRight);
    m_arrow =
        rowText(choice ? metrics::kTextLead : 16, choice ? ThemeColor::Gold : ThemeColor::InkFaint, this);
    m_arrow->setWrapping(false);
    hideFromAssistiveTools(m_arrow);
    if (choice) {
        TextStyle check = m_arrow->style();
        check.weight = metrics::kBold;
        m_arrow->setPlain(QStringLiteral("\u2713"), check);
    } else {
        m_arrow->setPlain(QStringLiteral("\u203a"));
    }
    m_arrow->setVisible(kind == Kind::Leads);
    m_hint->hide();
    m_value->hide();

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(metrics::kGapTight);
    texts->addWidget(m_label);
    texts->addWidget(m_hint);
    auto* row = new QHBoxLayout(this);
    const int side = choice ? 20 : kPadding;
    row->setContentsMargins(side, kPadding, side, kPadding);
    row->setSpacing(0);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
    // Only a row with an arrow keeps the gap, so a row without one ends its value at the margin.
    if (kind == Kind::Leads) row->addSpacing(6);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);

    m_pressFade->setOpacity(kPressedOpacity);
    m_pressFade->setEnabled(false);
    setGraphicsEffect(m_pressFade);
    // Not Fixed: a box layout caps a fixed item at its size hint, so a hint wrapped to a second line would
    // be cut to the first.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    if (kind == Kind::Leads || choice) {
        // Read as its label and its value or hint, once.
        markContentShownOnly(this);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::pressed, this, [this] { m_pressFade->setEnabled(true); });
        connect(this, &QAbstractButton::released, this, [this] { m_pressFade->setEnabled(false); });
    } else {
        setFocusPolicy(kind == Kind::Info ? Qt::TabFocus : Qt::NoFocus);
        // Only what leads somewhere reacts to a press.
        setAttribute(Qt::WA_TransparentForMouseEvents, kind == Kind::Info);
    }
    if (choice) {
        // Checkable and exclusive, so that screen readers hear a set of radio buttons with one checked, and
        // the arrow keys move between the choices.
        setCheckable(true);
        setAutoExclusive(true);
        connect(this, &QAbstractButton::toggled, m_arrow, &QWidget::setVisible);
    }
}

void SettingsRow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
                       key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    if (!autoExclusive() || !moves || !parentWidget()) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    // Qt's own arrow handling for exclusive buttons would check (and so choose) the one it moves to.
    QList<SettingsRow*> set;
    for (SettingsRow* row : parentWidget()->findChildren<SettingsRow*>(Qt::FindDirectChildrenOnly))
        if (row->autoExclusive() && row->isVisible() && row->isEnabled()) set << row;
    const qsizetype at = set.indexOf(this);
    if (at < 0 || set.isEmpty()) return;
    qsizetype to = at;
    if (key == Qt::Key_Home)
        to = 0;
    else if (key == Qt::Key_End)
        to = set.size() - 1;
    else if (key == Qt::Key_Up || key == Qt::Key_Left)
        to = std::max<qsizetype>(0, at - 1);
    else
        to = std::min(set.size() - 1, at + 1);
    set[to]->setFocus(Qt::TabFocusReason);
    event->accept();
}

void SettingsRow::setLabel(const QString& label)
{
    m_label->setPlain(label);
    refreshAccessibleText();
}

QString SettingsRow::label() const
{
    return m_label->text();
}

void SettingsRow::setHint(const QString& hint)
{
    m_hint->setPlain(hint);
    m_hint->setVisible(!hint.isEmpty());
    refreshAccessibleText();
}

QString SettingsRow::hint() const
{
    return m_hint->text();
}

void SettingsRow::setValue(const QString& value)
{
    m_value->setPlain(value);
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

QSize SettingsRow::sizeHint() const
{
    return layout()->sizeHint();
}

QSize SettingsRow::minimumSizeHint() const
{
    return layout()->minimumSize();
}

int SettingsRow::heightForWidth(int width) const
{
    return heightAt(layout(), width);
}

void SettingsRow::refreshAccessibleText()
{
    // A button is read by its name and what it currently shows ("Language", "English"), or else the hint
    // that says what it does.
    if (m_kind != Kind::Leads && m_kind != Kind::Choice) return;
    setAccessibleName(label());
    setAccessibleDescription(value().isEmpty() ? hint() : value());
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_last) p.fillRect(QRect(0, height() - 1, width(), 1), themeColor(ThemeColor::Line));
    // The row fills its card to the edges, so its ring runs just inside them.
    if (showsFocusRing(this)) paintFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -3), 10);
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

void SettingsCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCard(p, rect(), {.fill = ThemeColor::Bg2, .radius = kCornerRadius});
}

} // namespace hl
