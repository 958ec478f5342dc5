// The floors for Stampel's start-up: Qt Widgets programs that show a main
// window and report as Stampel does (app/startupprobe.h).
//   (no option)  an empty QMainWindow
//   --label      the same with one line of text, which brings in the font
//                machinery every window with text needs
//   --mdi        the same kind of main window as Stampel's: a QMdiArea in the
//                middle, a toolbar of five buttons and a status bar with text
//   --clock      with --mdi: the status bar also shows the time, changed every
//                second (the floor for a clock's share of idle time)

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/startup/startupprobe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(555, 391);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--label"))) {
        window.setCentralWidget(new QLabel(QStringLiteral("Renames files on a schedule"), &window));
    } else if (args.contains(QStringLiteral("--mdi"))) {
        window.setCentralWidget(new QMdiArea(&window));
        QToolBar* bar = window.addToolBar(QStringLiteral("Toolbar"));
        for (const char* key : {"New", "Open", "Save", "Map Network Drive", "Help"})
            bar->addAction(QString::fromLatin1(key));
        window.statusBar()->addWidget(new QLabel(QStringLiteral("Ready"), window.statusBar()), 1);
        if (args.contains(QStringLiteral("--clock"))) {
            auto* time = new QLabel(window.statusBar());
            window.statusBar()->addPermanentWidget(time);
            auto* clock = new QTimer(&window);
            clock->setTimerType(Qt::PreciseTimer);
            auto tick = [time, clock] {
                time->setText(QTime::currentTime().toString(QStringLiteral("h:mm:ss AP")));
                clock->start(1000 - static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000));
            };
            QObject::connect(clock, &QTimer::timeout, tick);
            tick();
        }
    }
    window.show();
    if (stampel::StartupProbe::requested())
        stampel::StartupProbe::watch(&window, [&window] { window.close(); });
    else
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
