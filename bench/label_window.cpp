// The second yardstick of the start-up benchmark: a window of Horalume's size that shows one line of text.
// Finding, loading and shaping a font is a cost every program that shows text pays; timing this beside the
// empty window tells that cost apart from Horalume's own.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("label"));
    window.resize(760, 900);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("In the beginning was the Word")), 0, Qt::AlignCenter);
    window.show();
    return QApplication::exec();
}
