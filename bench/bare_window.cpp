// The floor for Stampel's start-up: a Qt Widgets program that shows an empty
// main window and ends as soon as it is up, the way Stampel ends when
// STAMPEL_BENCH_EXIT_AFTER_SHOW is set.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(555, 391);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
