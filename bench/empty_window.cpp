// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window of the size
// Horalume opens at. bench/startup-time.sh times both from start to the first frame on screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(760, 900);
    window.show();
    return QApplication::exec();
}
