// The second yardstick of the idle benchmark: the least a Qt Widgets program does to change something on
// screen once a second. A window of Horalume's size repaints a square of 10 px on each whole second, where
// the last one was (as a clock's hands do), and nothing else: the timer's wake-up, Qt's repaint and flush,
// and its X server's share of them. Measured beside Horalume, it tells the cost any ticking Qt window pays
// apart from what Horalume itself draws.
#include <QApplication>
#include <QDateTime>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class TickWindow final : public QWidget {
public:
    TickWindow()
    {
        setWindowTitle(QStringLiteral("tick"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(760, 900);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_seconds;
            update(kSquare);
            scheduleNext();
        });
        scheduleNext();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        for (const QRect& r : event->region())
            p.fillRect(r, palette().window());
        p.fillRect(kSquare, (m_seconds % 2) ? Qt::black : Qt::darkGray);
    }

private:
    void scheduleNext() { m_timer.start(static_cast<int>(1000 - QDateTime::currentMSecsSinceEpoch() % 1000)); }

    static constexpr QRect kSquare{375, 445, 10, 10};
    QTimer m_timer;
    int m_seconds = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TickWindow window;
    window.show();
    return QApplication::exec();
}
