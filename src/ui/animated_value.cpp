#include "ui/animated_value.h"

#include <QWidget>

#include <algorithm>

namespace hl {

AnimatedValue::AnimatedValue(double initial, QObject* parent)
    : QObject(parent)
    , m_value(initial)
{
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Setting up the next transition makes a stopped animation report values too; those are not frames.
        if (m_animation.state() != QAbstractAnimation::Running) return;
        const double next = value.toDouble();
        // The animation reports its start value as it starts; that moves nothing.
        if (next == m_value) return;
        m_value = next;
        emit changed();
    });
    connect(&m_animation, &QAbstractAnimation::finished, this, &AnimatedValue::finished);
}

void AnimatedValue::setValue(double value)
{
    m_animation.stop();
    m_value = value;
    emit changed();
}

void AnimatedValue::animateTo(double target, int durationMs)
{
    // Already there: no frames to draw. A transition heading elsewhere ends here, and says so.
    if (target == m_value) {
        if (isAnimating()) {
            m_animation.stop();
            emit finished();
        }
        return;
    }
    m_animation.stop();
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(target);
    m_animation.setDuration(std::max(1, durationMs));
    m_animation.start();
}

void updateOnChange(QWidget* view, std::initializer_list<const AnimatedValue*> values)
{
    for (const AnimatedValue* value : values)
        QObject::connect(value, &AnimatedValue::changed, view, qOverload<>(&QWidget::update),
                         Qt::UniqueConnection);
}

} // namespace hl
