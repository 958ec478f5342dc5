#include "app/startup/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSessionManager>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>

#include <cstdio>

#include "app/cli/exitstatus.h"
#include "app/cli/headless.h"
#include "app/cli/listmode.h"
#include "app/desktop/singleinstance.h"
#include "app/desktop/trayicon.h"
#include "app/mainwindow/frmMain.h"
#include "app/mainwindow/idlecaret.h"
#include "app/mainwindow/imagelist.h"
#include "app/mainwindow/sharediconstyle.h"
#include "app/startup/startupprobe.h"
#include "app/startup/startupwarmup.h"
#include "app/startup/translations.h"
#include "base/ending.h"
#include "base/endrequests.h"
#include "base/programargs.h"
#include "base/qtstrings.h"
#include "core/calendar.h"
#include "core/error.h"
#include "core/renamejournal.h"
#include "dialogs/messagebox.h"
#include "history/entrytext.h"
#include "session/frmDocument.h"

namespace stampel {

namespace {

// A second start that finds no answer ends within this long of its start,
// its box closed by itself if nobody did.
constexpr qint64 kSecondStartMs = 8000;

QString usageText(const QString& mode)
{
    if (mode == QLatin1String("--list"))
        return QStringLiteral(
            "Usage: stampel --list SETTINGS-FILE [--at \"YYYY-MM-DD HH:MM\"] [--count N]\n");
    return QStringLiteral("Usage: stampel %1 SETTINGS-FILE\n").arg(mode);
}

// The per-user data folder, where the rename journal is kept; the program's
// name is set first, since it names the folder.
std::string dataFolder()
{
    QCoreApplication::setApplicationName(QStringLiteral("Stampel"));
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).toStdString();
}

}  // namespace

QString commandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

std::string pathArgument(const QString& text, const char* bytes)
{
    if (bytes) {
        const QByteArray raw(bytes);
        const QString decoded = QString::fromUtf8(raw);
        // Bytes that are no UTF-8 came through the decoding as U+FFFD: the
        // text then stands for another name, and the bytes are the name.
        if (decoded.toUtf8() != raw && decoded == text)
            return raw.toStdString();
    }
    return fromQ(text);
}

namespace {

// --list, --check and --headless: the settings file, and for --list the
// moment to plan at and how many renames to list. They run with no display,
// before any window system is touched.
OptionResult runWithoutWindow(const QStringList& arguments, const char* const* argv)
{
    // Their lines go to the console they were started from (Windows).
    useParentConsole();
    const QString mode = arguments.at(1);
    const bool list = mode == QLatin1String("--list");
    qsizetype fileAt = -1;
    ListOptions options;
    QString problem;
    for (qsizetype i = 2; i < arguments.size() && problem.isEmpty(); ++i) {
        QString a = arguments.at(i);
        QString value;
        bool hasValue = false;
        if (list && (a.startsWith(QLatin1String("--at=")) || a.startsWith(QLatin1String("--count=")))) {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            value = a.mid(eq + 1);
            a = a.left(eq);
            hasValue = true;
        }
        if (list && (a == QLatin1String("--at") || a == QLatin1String("--count"))) {
            if (!hasValue) {
                if (i + 1 >= arguments.size()) {
                    problem = QStringLiteral("%1 needs a value").arg(a);
                    break;
                }
                value = arguments.at(++i);
            }
            if (a == QLatin1String("--at")) {
                options.at = parseIsoMinute(value.toStdString());
                if (!options.at)
                    problem = QStringLiteral("--at takes a date and time as \"YYYY-MM-DD HH:MM\", not \"%1\"")
                                  .arg(value);
            } else {
                bool ok = false;
                options.count = value.toInt(&ok);
                if (!ok || options.count < 1 || options.count > kMaxListCount)
                    problem = QStringLiteral("--count takes a number from 1 to %1, not \"%2\"")
                                  .arg(kMaxListCount)
                                  .arg(value);
            }
        } else if (fileAt < 0) {
            fileAt = i;
        } else {
            problem = QStringLiteral("one settings file only");
        }
    }
    if (problem.isEmpty() && fileAt < 0)
        problem = QStringLiteral("no settings file named");
    if (!problem.isEmpty()) {
        writeConsoleText(QStringLiteral("stampel: %1\n%2").arg(problem, usageText(mode)), true);
        return OptionResult{QString(), kExitNothingDone};
    }
    const std::string path = pathArgument(arguments.at(fileAt), argv ? argv[fileAt] : nullptr);
    if (list)
        return OptionResult{QString(), runListMode(path, options)};
    if (mode == QLatin1String("--check"))
        return OptionResult{QString(), runCheckMode(path)};
    setJournalFolder(dataFolder());
    return OptionResult{QString(), runHeadless(path)};
}

}  // namespace

std::optional<OptionResult> handleOptions(const QStringList& arguments, const char* const* argv)
{
    if (arguments.size() >= 2 &&
        (arguments.at(1) == QLatin1String("--list") || arguments.at(1) == QLatin1String("--headless") ||
         arguments.at(1) == QLatin1String("--check")))
        return runWithoutWindow(arguments, argv);
    if (arguments.size() != 2)
        return std::nullopt;
    const QString& a = arguments.at(1);
    if (a == QLatin1String("--version"))
        return OptionResult{QStringLiteral("Stampel %1\n").arg(QStringLiteral(STAMPEL_VERSION_TEXT)), 0};
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
        return OptionResult{
            QStringLiteral("Usage: stampel [SETTINGS-FILE]\n"
                           "       stampel --list SETTINGS-FILE [--at \"YYYY-MM-DD HH:MM\"] [--count N]\n"
                           "       stampel --check SETTINGS-FILE\n"
                           "       stampel --headless SETTINGS-FILE\n"
                           "Renames files on a schedule to a name with the date (YYMMDD, YYYYMMDD\n"
                           "or YYYY-MM-DD).\n\n"
                           "  SETTINGS-FILE  a .stj settings file to open at start-up; without\n"
                           "                 one, the sessions of the last run (default.stj)\n"
                           "  --list         list the file's sessions with their next rename and\n"
                           "                 their last one, one line each, fields separated by\n"
                           "                 TABs, and exit\n"
                           "    --at TIME    plan as if it were TIME (\"YYYY-MM-DD HH:MM\")\n"
                           "    --count N    list each session's next N renames, a line each\n"
                           "  --check        every reason each session's next rename could fail,\n"
                           "                 a line each (\"ok\" when none), and exit\n"
                           "  --headless     run the file's active sessions with no window,\n"
                           "                 each history entry a line on standard output,\n"
                           "                 until SIGTERM, SIGINT or SIGHUP\n"
                           "  --help         show this help and exit\n"
                           "  --version      show the version and exit\n\n"
                           "Exit status of --list, --check and --headless: 0 all well; 1 something\n"
                           "failed or would fail; 2 nothing was attempted (a bad command line, a\n"
                           "settings file that cannot be read); 3 another run holds the file's lock.\n"),
            0};
    }
    return std::nullopt;
}

void installTerminationHandlers()
{
    watchEndRequests([] {
        if (frmMain* m = mainForm()) {
            m->closeUnattended();
        } else {
            // Before the main loop runs (a box saying that the running
            // program does not answer), quit() would go unheard.
            endModalDialogs();
            QCoreApplication::quit();
        }
    });
}

int runProgram(int argc, char** argv)
{
    // A second start ends within this long, whatever the running program does.
    QElapsedTimer sinceStart;
    sinceStart.start();
    // On Windows from the wide-character command line, so any path arrives whole.
    const QStringList arguments = programArguments(argc, argv);
    // argv only where it holds the same arguments, one for one.
    if (const auto options = handleOptions(arguments, arguments.size() == argc ? argv : nullptr)) {
        if (!options->output.isEmpty())
            writeConsoleText(options->output);
        return options->exitCode;
    }

    // The font configuration is read meanwhile, for the first text measured,
    // the icon theme for the style's first picture, and Qt's image format
    // plugins are loaded, for the first picture read.
    StartupWarmUp warmUp;
    QApplication app(argc, argv);
    // However this ends, the thread is done before the application goes.
    const auto warmedUp = qScopeGuard([&warmUp] { warmUp.finish(); });
    QApplication::setApplicationName(QStringLiteral("Stampel"));
    // No organisation name: the per-user data folder is then ~/.local/share/Stampel.
    QGuiApplication::setDesktopFileName(QStringLiteral("stampel"));
    QApplication::setApplicationVersion(QStringLiteral(STAMPEL_VERSION_TEXT));
    QApplication::setWindowIcon(applicationIcon());
    // The windows in the user's language (LANG and the like): Qt's texts and ours.
    installTranslations();
    // Renames are kept in the journal in the per-user data folder, for undo.
    setJournalFolder(dataFolder());
    // The main window ends the program itself, after its closing steps; a
    // hidden main window with only the tray icon left is no reason to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* style = new SharedIconStyle(QApplication::style()->name());
    QApplication::setStyle(style);
    warmUp.applicationMade(*style);
    new IdleCaret(&app);
    installTerminationHandlers();

    // One program per user session: a later start hands its command line to
    // the running one and ends, so two never write the same default file.
    const QString commandLine = commandLineText(arguments);
    SingleInstance instance;
    switch (instance.claim(commandLine)) {
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::NoAnswer: {
        // The console's line in English, the box in the language of the windows.
        const QString text = QStringLiteral(
            "Stampel is already running, but it does not answer.\n"
            "Close it (or end it) and start Stampel again.");
        std::fprintf(stderr, "stampel: %s\n",
                     qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stderr);
        // Nobody may be there to answer the box (a start from a script, a
        // screen left alone): it closes itself in time.
        const qint64 boxMs = kSecondStartMs - sinceStart.elapsed();
        if (boxMs > 0) {
            QTimer::singleShot(boxMs, &app, [] { endModalDialogs(); });
            MessageBoxes::show(
                nullptr,
                QCoreApplication::translate("stampel::Startup",
                                            "Stampel is already running, but it does not answer.\n"
                                            "Close it (or end it) and start Stampel again."),
                QMessageBox::Warning);
        }
        return 3;
    }
    case SingleInstance::Claim::First:
        if (!instance.problem().isEmpty())
            std::fprintf(stderr, "stampel: %s\n", qPrintable(instance.problem()));
        break;
    }

    warmUp.waitForFonts();
    auto* main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(&instance, &SingleInstance::commandLineReceived, main,
                     [&instance, main](const QString& handed, const QString& activationToken) {
                         instance.setBusy(true);
                         main->openFromSecondStart(handed, activationToken);
                         instance.setBusy(false);
                     });
    // The end of the desktop session closes the program like its close box.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, main,
                     [main](QSessionManager&) { main->closeUnattended(); });

    main->Form_Load(commandLine);
    if (!instance.problem().isEmpty())
        main->reportError(ctx::LoadingProgram, Error{err::PathFileAccessError, fromQ(instance.problem())});
    // The session windows' next-run lines are there in the first picture.
    frmDocument::makeWaitingPlans();
    // A settings file that left the window minimised keeps it in the tray.
    if (!(main->windowStateCode() == 1 && TrayIcon::available()))
        main->show();
    // Loaded: what later starts handed over meanwhile is done now, and they
    // are answered by the main loop from here on. Opening a handed file is
    // loading again.
    instance.setBusy(false);
    // For timing start-up and exit from the outside.
    if (StartupProbe::requested())
        StartupProbe::watch(main, [main] { main->closeUnattended(); });
    else if (qEnvironmentVariableIsSet("STAMPEL_BENCH_EXIT_AFTER_SHOW"))
        QTimer::singleShot(0, main, &frmMain::closeUnattended);
    const int code = app.exec();
    delete main;
    StartupProbe::ended();
    return code;
}

}  // namespace stampel
