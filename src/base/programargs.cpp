/*
 * Turns the command line into a QStringList and writes console text as UTF-8, with a Windows form
 * and a form for all other systems chosen at compile time.
 */
#include "base/programargs.h"

#include <QFile>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
// After windows.h: the shell's declarations need its types.
#include <shellapi.h>
#endif

namespace stampel {

#ifdef _WIN32

QStringList programArguments(int argc, char** argv)
{
    int count = 0;
    // The array is allocated by the call and released by LocalFree once its strings have been
    // copied.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) {
        // Not to be expected; argv at least has the text of the ANSI code page.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return arguments;
    }
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
    return arguments;
}

void useParentConsole()
{
    // Runs at most once per process, so later writes skip the checks.
    static bool done = false;
    if (done)
        return;
    done = true;
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // A valid handle means standard output was already handed over, such as a pipe or file, and is
    // kept as it is.
    if (out != nullptr && out != INVALID_HANDLE_VALUE)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // Reopening the C streams on the console is what lets fputs reach it; the UTF-8 output code
    // page makes the UTF-8 bytes writeConsoleText sends show correctly.
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    SetConsoleOutputCP(CP_UTF8);
}

void writeConsoleText(const QString& text, bool toError)
{
    useParentConsole();
    std::FILE* f = toError ? stderr : stdout;
    std::fputs(text.toUtf8().constData(), f);
    std::fflush(f);
}

#else

QStringList programArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return arguments;
}

void useParentConsole() {}

void writeConsoleText(const QString& text, bool toError)
{
    std::FILE* f = toError ? stderr : stdout;
    std::fputs(text.toUtf8().constData(), f);
    std::fflush(f);
}

#endif

}  // namespace stampel
