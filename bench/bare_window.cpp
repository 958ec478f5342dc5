// The floor for Stampel's start-up: a Qt Widgets program that shows an empty
// main window and ends as soon as it is up, the way Stampel ends when
// STAMPEL_BENCH_EXIT_AFTER_SHOW is set. With --label the window shows one line
// of text, which brings in the font machinery every window with text needs.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(555, 391);
    if (app.arguments().contains(QStringLiteral("--label")))
        window.setCentralWidget(new QLabel(QStringLiteral("Renames files on a schedule"), &window));
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
