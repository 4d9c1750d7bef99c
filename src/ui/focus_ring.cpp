#include "ui/focus_ring.h"

#include "ui/metrics.h"
#include "ui/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace hl {

namespace {

bool g_keyboardInUse = false;

class InputModality final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // A modifier alone is no sign of working with the keys (it may go with a click).
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
                set(true);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            set(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void set(bool keyboard)
    {
        if (keyboard == g_keyboardInUse) return;
        g_keyboardInUse = keyboard;
        if (QWidget* focus = QApplication::focusWidget()) focus->update();
    }
};

} // namespace

void trackInputModality(QCoreApplication& app)
{
    static const QString kName = QStringLiteral("inputModality");
    if (app.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
    auto* tracker = new InputModality(&app);
    tracker->setObjectName(kName);
    app.installEventFilter(tracker);
}

bool isKeyboardInUse()
{
    return g_keyboardInUse;
}

bool showsFocusRing(const QWidget* widget)
{
    return g_keyboardInUse && widget->hasFocus();
}

void paintFocusRing(QPainter& painter, const QRectF& area, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1);
    const double w = metrics::kFocusRingWidth;
    const QRectF ring = area.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    const double r = std::clamp(radius - w / 2, 0.0, std::min(ring.width(), ring.height()) / 2);
    painter.setPen(QPen(themeColor(ThemeColor::Focus), w));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, r, r);
    painter.restore();
}

} // namespace hl
