#pragma once

#include <QAbstractButton>

namespace hl {

class AnimatedValue;

/// An on/off switch: a 51 × 31 px pill whose track is `gold` when on and `line` when off, with a round thumb
/// that glides to the side it stands for, in the theme in force. Checkable; Space and Enter flip it.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToggleSwitch)

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    static constexpr int kWidth = 51;
    static constexpr int kHeight = 31;
    static constexpr int kGlideMs = 200;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    AnimatedValue* m_position = nullptr; ///< 0 off .. 1 on
};

} // namespace hl
