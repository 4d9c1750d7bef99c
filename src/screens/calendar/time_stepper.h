#pragma once

#include <QWidget>

class QAbstractButton;

namespace hl {

class Button;
class TextBlock;

/// One part of a time of day as the reminder editor sets it: a two-digit value between a "＋" and a "－"
/// button, with a small label beneath. The buttons (and the Up and Down keys on them) move the value by
/// `step` and wrap around within 0..modulo − 1, so 23 + 1 hour is 00 and 00 − 5 minutes is 55; there is no
/// other way to enter it.
class TimeStepper final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimeStepper)

public:
    TimeStepper(int step, int modulo, QWidget* parent = nullptr);

    int value() const { return m_value; }
    /// Wrapped into 0..modulo − 1.
    void setValue(int value);
    /// The two digits shown.
    QString valueText() const;

    /// The label under the value and the names screen readers give the two buttons.
    void setTexts(const QString& label, const QString& plusName, const QString& minusName);

    QAbstractButton* plusButton() const;
    QAbstractButton* minusButton() const;

signals:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepBy(int steps);

    int m_step;
    int m_modulo;
    int m_value = 0;
    Button* m_plus = nullptr;
    TextBlock* m_shown = nullptr;
    Button* m_minus = nullptr;
    TextBlock* m_label = nullptr;
};

} // namespace hl
