#include "ui/accessible_buttons.h"

#include "ui/accessible_parts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>

namespace hl {

namespace {

class ClickingButtonAccessible final : public QAccessibleWidget {
public:
    explicit ClickingButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QAccessible::Role role() const override
    {
        // As Qt names them: an exclusive checkable button is one of a set of radio buttons. A heading that
        // opens what follows stays a button, however it keeps its state.
        if (!button()->isCheckable() || isExpandable()) return QAccessible::Button;
        return isSingleChoice() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) s = QString(button()->text()).remove(u'&');
        return s;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        // Under an open overlay it shows only through the backdrop and takes no input.
        if (accessible_parts::isCovered(button())) s.invisible = true;
        if (isExpandable()) {
            s.expandable = true;
            s.expanded = button()->isChecked();
            s.collapsed = !button()->isChecked();
        } else if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        return s;
    }

    // A named button whose texts only show its name has no parts of its own to read.
    int childCount() const override { return hidesContent() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return hidesContent() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return hidesContent() ? -1 : QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << (button()->isCheckable() && !isExpandable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() || action == toggleAction()) {
            if (widget()->isEnabled()) button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    bool hidesContent() const
    {
        return accessible_parts::isMarked(button(), accessible_parts::kContentShownOnly) &&
               !text(QAccessible::Name).isEmpty();
    }
    bool isExpandable() const { return accessible_parts::isMarked(button(), accessible_parts::kExpandable); }
    bool isSingleChoice() const
    {
        const QButtonGroup* group = button()->group();
        return button()->autoExclusive() || (group && group->exclusive()) ||
               accessible_parts::isMarked(button(), accessible_parts::kSingleChoice);
    }
};

QAccessibleInterface* clickingButtonFactory(const QString&, QObject* object)
{
    // Asked for each class of the object from the most derived up; answering at once covers every button.
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button || !button->isWidgetType()) return nullptr;
    if (accessible_parts::isMarked(button, accessible_parts::kOwnView)) return nullptr;
    return new ClickingButtonAccessible(button);
}

} // namespace

void letAssistiveToolsClickButtons()
{
    QAccessible::installFactory(clickingButtonFactory);
    installAccessibleParts();
}

} // namespace hl
