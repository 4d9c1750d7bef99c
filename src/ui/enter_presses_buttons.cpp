#include "ui/enter_presses_buttons.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

namespace hl {

namespace {

class EnterPressesButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // With Shift or another modifier it means something else to the widget (Shift+Enter is the date
        // readout's long press).
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Only the button the keys go to: not a button a child's ignored Enter travels up to.
        if (!button || button->window()->focusWidget() != button || !button->isEnabled()) return false;
        // Handled here: nothing hands the event on, since the click may delete the button.
        key->accept();
        // A held key presses once, not at the keyboard's repeat rate.
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
};

} // namespace

void letEnterPressButtons(QCoreApplication& app)
{
    static const QString kName = QStringLiteral("enterPressesButtons");
    if (app.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new EnterPressesButtons(&app);
    filter->setObjectName(kName);
    app.installEventFilter(filter);
}

} // namespace hl
