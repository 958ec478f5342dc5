#pragma once
// The surroundings of the window benchmarks: an offscreen QApplication, the
// default settings file in a scratch folder, and message boxes and file
// dialogs answered from a script, so nothing ever waits for a person or
// touches the user's own files.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <functional>

#include "benchsupport.h"
#include "dialogs/clsFileOpenSave.h"
#include "dialogs/messagebox.h"
#include "settings/settingsio.h"

namespace stampel::bench {

// Lets the posted work of the last step run (layout, painting, deferred
// deletes), as the event loop would before the next event.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// `beforeQuit` lets a program drop windows it kept while the application still exists.
inline int runGuiBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window placement store and every other per-user file go to the
    // scratch folder too, however the program was started.
    ScratchFolder home;
    const QByteArray homeDir = QByteArray::fromStdString(home.path().string());
    qputenv("HOME", homeDir);
    qputenv("XDG_CONFIG_HOME", homeDir + "/config");
    qputenv("XDG_DATA_HOME", homeDir + "/data");
    qputenv("XDG_CACHE_HOME", homeDir + "/cache");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stampel"));
    setDefaultSettingsDirectory(QString::fromStdString(home.path().string()));
    MessageBoxes::startScript();
    clsFileOpenSave::startScript();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();

    clsFileOpenSave::stopScript();
    MessageBoxes::stopScript();
    setDefaultSettingsDirectory(QString());
    return 0;
}

}  // namespace stampel::bench
