// The yardstick for start-up time and memory: the least a Qt Widgets program with a menu can do.
// It takes the main window's place and size, so that both programs map and paint the same area.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

namespace {
const QPoint kPosition { 204, 126 };
const QSize kSize { 585, 420 };
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"), &window, &QWidget::close);
    window.setCentralWidget(new QLabel(QStringLiteral("Bare Qt Widgets window")));
    window.resize(kSize);
    window.move(kPosition);
    window.show();

    return application.exec();
}
