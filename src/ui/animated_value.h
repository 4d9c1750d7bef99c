#pragma once

#include <QObject>
#include <QVariantAnimation>

#include <initializer_list>

class QWidget;

namespace hl {

/// A number that tells its readers when it changes and can glide to a new value. A transition runs on
/// display frames with a cubic ease-out: after a fraction p of its duration the value has covered
/// 1 − (1 − p)³ of the way. A view creates each of its values once and keeps it for its whole life.
class AnimatedValue final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimatedValue)

public:
    static constexpr int kDefaultDurationMs = 300;

    explicit AnimatedValue(double initial = 0, QObject* parent = nullptr);

    double value() const { return m_value; }
    /// Stops any running transition, sets the value and emits `changed` (also when the value is the same).
    void setValue(double value);
    /// Glides from the current value, wherever a running transition has brought it, to `target` over
    /// `durationMs` (at least 1 ms), replacing any running transition. `changed` follows every frame.
    void animateTo(double target, int durationMs = kDefaultDurationMs);
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

signals:
    void changed();
    /// A transition reached its target (not emitted when one is cut short).
    void finished();

private:
    double m_value;
    QVariantAnimation m_animation;
};

/// Redraws `view` whenever any of `values` changes, for as long as both live. Connecting a value twice adds
/// no second redraw.
void updateOnChange(QWidget* view, std::initializer_list<const AnimatedValue*> values);

} // namespace hl
