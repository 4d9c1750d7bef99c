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
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled()) return false;
        // A held key presses once, not at the keyboard's repeat rate.
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
};

} // namespace

void letEnterPressButtons(QCoreApplication& app)
{
    app.installEventFilter(new EnterPressesButtons(&app));
}

} // namespace hl
