// What the running program does when a later start hands it its command line.

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "app/mainwindow/frmMain.h"
#include "dialogs/messagebox.h"
#include "settings/filecommands.h"

namespace stampel {

namespace {

// While a dialog waits for an answer, a file to open waits this long between looks.
constexpr int kModalRetryMs = 300;

}  // namespace

void frmMain::openFromSecondStart(const QString& commandLine, const QString& activationToken)
{
    if (closing_)
        return;
    bringToFront(activationToken);
    if (commandLine.isEmpty())
        return;
    pendingOpens_.append(commandLine);
    openPendingFiles();
}

void frmMain::openPendingFiles()
{
    if (closing_)
        return;
    // Opening closes the session windows, which may ask to save first: never
    // from under a dialog that is still waiting for its answer.
    if (QApplication::activeModalWidget()) {
        if (!openRetryPending_) {
            openRetryPending_ = true;
            QTimer::singleShot(kModalRetryMs, this, [this] {
                openRetryPending_ = false;
                openPendingFiles();
            });
        }
        return;
    }
    while (!pendingOpens_.isEmpty()) {
        const QString path = pendingOpens_.takeFirst();
        // File Open opens only a file that is there.
        if (!QFileInfo(path).isFile()) {
            MessageBoxes::show(this, tr("%1\nThis settings file does not exist.").arg(path),
                               QMessageBox::Warning);
            continue;
        }
        filecommands::openFile(*this, path);
    }
}

}  // namespace stampel
