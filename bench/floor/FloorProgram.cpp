// The floor: what any Qt Widgets program must pay to show what the game shows at start, and no
// more. The bare program's main window, and 2 ms into the event loop a frameless 670 x 478 dialog
// over it painting the title picture's raw pixels, centred on the main window, as the game's title
// picture is. The same pixels the game links in, so both draw the same picture from the same kind
// of read-only data.
// F3 shows a plain framed window of the high-score window's size, made at that first press: the
// latency benchmark times it as the least any program pays for a window to answer a key.
#include "look/TitlePixels.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

const QPoint kPosition { 204, 126 };
const QSize kSize { 585, 420 };
const QSize kTitleSize { 670, 478 };
const QSize kSecondSize { 534, 350 };
constexpr int kTitleDelayMs = 2;

class TitleWindow : public QWidget
{
public:
    explicit TitleWindow(QWidget *owner)
        : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint)
        , m_picture(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(TitlePixels::pixels),
                                              TitlePixels::width, TitlePixels::height, QImage::Format_RGB32)))
    {
        setWindowTitle(QStringLiteral("Floor"));
        setFixedSize(kTitleSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"), &window, &QWidget::close);
    window.setCentralWidget(new QLabel(QStringLiteral("Floor Qt Widgets window")));
    window.resize(kSize);
    window.move(kPosition);
    window.show();

    QWidget *second = nullptr;
    QAction *showSecond = window.menuBar()->addMenu(QStringLiteral("Window"))->addAction(QStringLiteral("Show"));
    showSecond->setShortcut(Qt::Key_F3);
    showSecond->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(showSecond, &QAction::triggered, &window, [&second, &window] {
        if (!second) {
            second = new QLabel(QStringLiteral("Floor's second window"), &window, Qt::Window);
            second->setWindowTitle(QStringLiteral("Floor window"));
            second->resize(kSecondSize);
        }
        second->show();
    });

    TitleWindow title(&window);
    QTimer::singleShot(kTitleDelayMs, &title, [&title, &window] {
        title.move(window.frameGeometry().center() - QPoint(kTitleSize.width() / 2, kTitleSize.height() / 2));
        title.show();
    });

    return application.exec();
}
