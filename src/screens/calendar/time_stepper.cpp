/*
 * Keeps one part of a time as a value in 0..modulo − 1, shown as a column: a ＋ button, two digits,
 * a − button and a caption. Clicks and Up/Down keys on either button both go through `stepBy`,
 * which offsets `m_value` by `steps * m_step`, wraps it, and hands the result to `setValue`.
 * `setValue` is the one place that stores the value, redraws the digits, copies them into both
 * buttons' accessible descriptions and emits `valueChanged`.
 */
#include "screens/calendar/time_stepper.h"

#include "screens/calendar/calendar_model.h"
#include "ui/button.h"
#include "ui/text.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace hl {

namespace {

using namespace metrics;

// The fixed size of each button; the reminder editor reads this height to line up its colon.
constexpr QSize kButtonSize{54, 38};
constexpr int kValueWidth = 64;

ButtonStyle stepStyle()
{
    // The primary look, recoloured gold on face and with no padding, so the glyph centres in the
    // fixed button size.
    ButtonStyle s = ButtonStyle::primary(kTextSheetTitle, 0, kRadiusStepper);
    s.text = ThemeColor::Gold;
    s.fill = ThemeColor::Face;
    s.padding = QMargins();
    return s;
}

} // namespace

TimeStepper::TimeStepper(int step, int modulo, QWidget* parent)
    : QWidget(parent)
    , m_step(step)
    , m_modulo(modulo)
    , m_plus(new Button(stepStyle(), QStringLiteral("\uff0b"), this))
    , m_shown(
          new TextBlock(QString(), textStyle(kTextStepper, ThemeColor::Ink, kBold), Qt::AlignHCenter, this))
    , m_minus(new Button(stepStyle(), QStringLiteral("\uff0d"), this))
    , m_label(new TextBlock(QString(), textStyle(kTextCaption, ThemeColor::InkFaint), Qt::AlignHCenter, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_plus->setFixedSize(kButtonSize);
    m_minus->setFixedSize(kButtonSize);
    m_shown->setFixedWidth(kValueWidth);
    m_shown->setWrapping(false);
    column->addWidget(m_plus, 0, Qt::AlignHCenter);
    column->addWidget(m_shown, 0, Qt::AlignHCenter);
    column->addWidget(m_minus, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    connect(m_plus, &QAbstractButton::clicked, this, [this] { stepBy(1); });
    connect(m_minus, &QAbstractButton::clicked, this, [this] { stepBy(-1); });
    m_plus->installEventFilter(this);
    m_minus->installEventFilter(this);
    // Starts at 00 and emits `valueChanged(0)` during construction, before any receiver can be
    // connected.
    setValue(0);
}

void TimeStepper::setValue(int value)
{
    m_value = wrapStep(value, 0, m_modulo);
    m_shown->setPlain(valueText());
    // The buttons carry the value, so a screen reader on either hears what it is now.
    m_plus->setAccessibleDescription(valueText());
    m_minus->setAccessibleDescription(valueText());
    // Emitted even when the value did not change.
    emit valueChanged(m_value);
}

QString TimeStepper::valueText() const
{
    // Zero-padded to two digits: 5 shows as "05".
    return QStringLiteral("%1").arg(m_value, 2, 10, QLatin1Char('0'));
}

void TimeStepper::setTexts(const QString& label, const QString& plusName, const QString& minusName)
{
    m_label->setPlain(label);
    m_plus->setAccessibleName(plusName);
    m_minus->setAccessibleName(minusName);
}

QAbstractButton* TimeStepper::plusButton() const
{
    return m_plus;
}

QAbstractButton* TimeStepper::minusButton() const
{
    return m_minus;
}

void TimeStepper::stepBy(int steps)
{
    // For minutes, stepping −1 from 00 gives 00 − 5, wrapped to 55.
    setValue(wrapStep(m_value, steps * m_step, m_modulo));
}

bool TimeStepper::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the two buttons are taken. Up steps +1 and Down −1 whichever button has
    // focus, and the key is consumed.
    if ((watched == m_plus || watched == m_minus) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hl
