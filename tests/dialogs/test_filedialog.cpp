// The file dialog helper: scripted answers for the outputs and failures, and
// Qt's real dialog driven offscreen for what the user sees and may choose.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "core/error.h"
#include "dialogs/clsFileOpenSave.h"
#include "dialogs/filedialogcore.h"

using stampel::clsFileOpenSave;
using stampel::DialogAnswer;
using stampel::DialogRequest;
using stampel::OpenFileParams;
using stampel::SaveFileParams;

namespace {

// The settings filter as callers write it, with a bar between description and pattern.
// kSettingsEntry is what the helper hands back in Filter once a choice is made: the chosen
// description, one NUL, then its pattern. There are no closing NULs; those appear only in the list
// sent to the dialog.
const QString kSettingsFilter = QStringLiteral("Settings (*.stj)|*.stj");
const QString kSettingsEntry = QStringLiteral("Settings (*.stj)") + QChar(u'\0') + QStringLiteral("*.stj");

// Every test goes through the one shared instance. So the scripted answers queued by startScript
// and the log kept by requests() carry over between tests until cleanup calls stopScript.
clsFileOpenSave& dialogs()
{
    return clsFileOpenSave::instance();
}

// The Save As arguments of the program's settings commands.
SaveFileParams settingsSave(const QString& fileName, const QString& initDir = {})
{
    // FileName and InitDir are the only varying inputs. DefaultExt is used with its capital S as
    // given, so a typed "night" comes back as "night.Stj". OverWritePrompt is left at its default,
    // which the Save flags 0x6 show is on.
    SaveFileParams p;
    p.FileName = fileName;
    p.Filter = kSettingsFilter;
    p.InitDir = initDir;
    p.DlgTitle = QStringLiteral("Save your settings");
    p.DefaultExt = QStringLiteral("Stj");
    return p;
}

// The Open arguments of the program's settings commands.
OpenFileParams settingsOpen(const QString& fileName, const QString& initDir = {})
{
    // HideReadOnly adds 0x4 to the Open flags. With the file-must-exist bit 0x1000 the tests see,
    // the result is 0x1004.
    OpenFileParams p;
    p.FileName = fileName;
    p.HideReadOnly = true;
    p.Filter = kSettingsFilter;
    p.InitDir = initDir;
    p.DlgTitle = QStringLiteral("Open Settings File");
    return p;
}

// Creates an empty file, or truncates an existing one. A failed QVERIFY returns only from this
// helper: the test is marked failed, but the caller keeps running.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// activeModalWidget alone is not enough, because it can name a modal widget that has not been
// shown yet. Callers wait until one is visible before driving it.
QWidget* visibleModal()
{
    QWidget* w = QApplication::activeModalWidget();
    return w && w->isVisible() ? w : nullptr;
}

// Waits (inside the nested event loops of the dialogs) until `found` gives a
// widget or `ms` pass.
template <typename Find>
auto waitFor(Find found, int ms = 5000)
{
    // decltype(found()) keeps the finder's own pointer type, such as QFileDialog* or QMessageBox*.
    // qWaitFor runs events while it polls, so the dialog can appear. Its bool result is dropped,
    // because a null w already means the time ran out.
    decltype(found()) w = nullptr;
    static_cast<void>(QTest::qWaitFor([&] { return (w = found()) != nullptr; }, ms));
    return w;
}

// Runs `act` on the file dialog as soon as it is shown. A watchdog rejects
// every open dialog after 15 s, so a test that goes wrong fails instead of hanging.
class DialogDriver {
public:
    // The zero-delay timer is queued before the caller opens the dialog. It fires only once an
    // event loop runs, which is the dialog's own modal loop. So act runs inside that loop and can
    // work the dialog while VBGetOpenFileName and its kin are still blocked.
    explicit DialogDriver(std::function<void(QFileDialog*)> act)
    {
        QTimer::singleShot(0, [act = std::move(act)] {
            QFileDialog* dlg = waitFor([] { return qobject_cast<QFileDialog*>(visibleModal()); });
            if (dlg)
                act(dlg);
        });
        // The watchdog is a member, so it and its lambda's connection die with the driver at the
        // end of the test. A later test is never touched by it.
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            // Set before rejecting, so the test can tell a timeout apart from a dialog the driver
            // closed. Message boxes are QDialogs too, so a stuck confirmation is rejected as well.
            timedOut = true;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
            }
        });
        // 15 s is longer than the 5 s that each waitFor and listedNames may take, so a slow but
        // working test is not cut short.
        watchdog_.start(15000);
    }

    // Read after the dialog call returns; only the watchdog ever sets it.
    bool timedOut = false;

private:
    QTimer watchdog_;
};

// Presses `button` on the next message box that `dlg` shows, keeping its text.
void answerNextMessageBox(QWidget* dlg, QMessageBox::StandardButton button, QString* text)
{
    // Must be called before the action that shows the box, because that action blocks in the box's
    // nested loop. The timer then fires inside that loop. With dlg as context, the call is dropped
    // if the dialog is destroyed first.
    QTimer::singleShot(0, dlg, [button, text] {
        QMessageBox* box = waitFor([] { return qobject_cast<QMessageBox*>(visibleModal()); });
        if (!box)
            return;
        *text = box->text();
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    });
}

// Presses Open or Save: QFileDialog::accept checks the typed name first.
void accept(QFileDialog* dlg)
{
    // Calling through QDialog uses its public accept slot. Because accept is virtual, the file
    // dialog's override still runs its checks, which can show a message box and keep the dialog
    // open.
    static_cast<QDialog*>(dlg)->accept();
}

// Types `name` into the dialog's file name box.
bool typeFileName(QFileDialog* dlg, const QString& name)
{
    // "fileNameEdit" is a child of Qt's widget-based dialog. false tells the caller the box was
    // not found, for example when no such child exists.
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return false;
    edit->setText(name);
    return true;
}

QString shownFilter(QFileDialog* dlg)
{
    // Gives the description of the selected filter entry, or an empty string if the combo is not
    // found.
    auto* combo = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    return combo ? combo->currentText() : QString();
}

// The names the dialog lists in `folder` once it holds at least `atLeast` of them.
QStringList listedNames(QFileDialog* dlg, const QString& folder, int atLeast)
{
    // The dialog's QFileSystemModel fills folders asynchronously, so rows are counted only after
    // waiting. If fewer than atLeast rows appear within 5 s, whatever is there is returned and the
    // comparison in the test fails. Sorting makes the result independent of listing order.
    auto* model = dlg->findChild<QFileSystemModel*>();
    if (!model)
        return {};
    const QModelIndex root = model->index(folder);
    static_cast<void>(QTest::qWaitFor([&] { return model->rowCount(root) >= atLeast; }, 5000));
    QStringList names;
    for (int i = 0; i < model->rowCount(root); ++i)
        names.push_back(model->index(i, 0, root).data().toString());
    names.sort();
    return names;
}

}  // namespace

class FileDialogTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after each test function.
    void cleanup();

    void instance_isOneSharedObject();
    void pathHelpers_splitAtThePlatformSeparator();

    void cancelledSave_emptiesAPassedPathAndClearsOutputs();
    void cancelledOpen_clearsOutputsButKeepsReadOnly();
    void noAnswerQueued_meansCancelled();
    void chosenSaveName_getsDefaultExtensionInTheStartFolder();
    void chosenOpenFile_givesPathTitleFlagsAndFilterEntry();
    void readOnlyTrue_staysTrueAfterOpen();
    void otherFilterChosen_givesThatEntryOrEmptyWhenOutOfRange();
    void multipleSelection_givesFolderAndNamesSeparatedByNul();
    void tooLongProposal_showsTheDialogWithoutIt();
    void directory_givesChosenFolderOrEmpty();

    void realSave_typedNameGetsDefaultExtension();
    void realSave_asksBeforeReplacingAndNoKeepsTheDialogOpen();
    void realOpen_refusesMissingFileAndListsSettingsOfEitherCase();
    void realOpen_allFilesListsNamesWithoutExtension();
    void realDirectory_offersFoldersOnlyAndGivesTheChosenOne();
};

void FileDialogTest::cleanup()
{
    // Ends the scripted mode so the next test starts with no queued answers. A visible top-level
    // widget left behind means a dialog or box was not closed; its objectName is printed with the
    // failure.
    clsFileOpenSave::stopScript();
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void FileDialogTest::instance_isOneSharedObject()
{
    QCOMPARE(&clsFileOpenSave::instance(), &clsFileOpenSave::instance());
}

void FileDialogTest::pathHelpers_splitAtThePlatformSeparator()
{
    const QString path = QDir::toNativeSeparators(QStringLiteral("/data/in.txt"));
    QCOMPARE(dialogs().RetOnlyPath(path), QDir::toNativeSeparators(QStringLiteral("/data/")));
    QCOMPARE(dialogs().RetOnlyPath(path, false), QDir::toNativeSeparators(QStringLiteral("/data")));
    QCOMPARE(dialogs().RetOnlyFilename(path), QStringLiteral("in.txt"));
    QCOMPARE(dialogs().RetOnlyPath(QStringLiteral("in.txt")), QString());
    QCOMPARE(dialogs().RetOnlyFilename(QStringLiteral("in.txt")), QStringLiteral("in.txt"));
    // Text beyond ASCII passes through unharmed.
    QCOMPARE(dialogs().RetOnlyFilename(QStringLiteral("/d\u00e4ta/\u00fcber.txt")),
             QStringLiteral("\u00fcber.txt"));
}

void FileDialogTest::cancelledSave_emptiesAPassedPathAndClearsOutputs()
{
    // DialogAnswer{false} is a cancel. The scripted mode answers without showing any dialog but
    // records each request.
    clsFileOpenSave::startScript({DialogAnswer{false}});
    QWidget owner;
    SaveFileParams p = settingsSave(QStringLiteral("/jobs/night.stj"));
    p.FileTitle = QStringLiteral("night.stj");
    p.owner = &owner;

    QVERIFY(!dialogs().VBGetSaveFileName(p));

    // A cancel empties the outputs even though FileName and FileTitle were filled on the way in.
    QCOMPARE(p.FileName, QString());
    QCOMPARE(p.FileTitle, QString());
    QCOMPARE(p.Flags, 0);
    QVERIFY(p.FilterIndex < 1);
    QCOMPARE(p.Filter, QString());
    // The dialog was asked for with the caller's arguments.
    QCOMPARE(clsFileOpenSave::requests().size(), 1u);
    const DialogRequest& r = clsFileOpenSave::requests().front();
    QCOMPARE(r.kind, DialogRequest::Save);
    QCOMPARE(r.title, QStringLiteral("Save your settings"));
    // The bar-separated filter arrives converted: each bar becomes a NUL, and two NULs end the
    // list.
    QCOMPARE(r.filter, kSettingsEntry + QChar(u'\0') + QChar(u'\0'));
    QCOMPARE(r.filterIndex, 1);
    QCOMPARE(r.fileName, QStringLiteral("/jobs/night.stj"));
    QCOMPARE(r.defaultExt, QStringLiteral("Stj"));
    // 0x6 is hide read-only (0x4) plus overwrite prompt (0x2).
    QCOMPARE(r.flags, 0x6);
    QCOMPARE(r.owner, &owner);
}

void FileDialogTest::cancelledOpen_clearsOutputsButKeepsReadOnly()
{
    clsFileOpenSave::startScript({DialogAnswer{false}});
    OpenFileParams p = settingsOpen(QStringLiteral("/jobs/night.stj"));
    p.ReadOnly = true;

    QVERIFY(!dialogs().VBGetOpenFileName(p));

    QCOMPARE(p.FileName, QString());
    QCOMPARE(p.FileTitle, QString());
    QCOMPARE(p.Flags, 0);
    QVERIFY(p.FilterIndex < 1);
    QCOMPARE(p.Filter, QString());
    // ReadOnly is the one output that a cancel leaves as it was.
    QVERIFY(p.ReadOnly);
    // 0x1005 is file must exist (0x1000), hide read-only (0x4) and read-only (0x1).
    QCOMPARE(clsFileOpenSave::requests().front().flags, 0x1005);
}

void FileDialogTest::noAnswerQueued_meansCancelled()
{
    // An empty script cancels every call. Each call is still logged, which gives the count of
    // three below.
    clsFileOpenSave::startScript();
    OpenFileParams open = settingsOpen(QStringLiteral("/jobs/a.stj"));
    SaveFileParams save = settingsSave(QStringLiteral("/jobs/a.stj"));
    QVERIFY(!dialogs().VBGetOpenFileName(open));
    QVERIFY(!dialogs().VBGetSaveFileName(save));
    QCOMPARE(dialogs().VBGetDirectory(nullptr), QString());
    QCOMPARE(open.FileName, QString());
    QCOMPARE(save.FileName, QString());
    QCOMPARE(clsFileOpenSave::requests().size(), 3u);
}

void FileDialogTest::chosenSaveName_getsDefaultExtensionInTheStartFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two answers for two calls, taken in order.
    clsFileOpenSave::startScript(
        {DialogAnswer{true, QStringLiteral("night")}, DialogAnswer{true, QStringLiteral("night.log")}});
    SaveFileParams p = settingsSave(QString(), dir.path());

    QVERIFY(dialogs().VBGetSaveFileName(p));

    // "night" has no extension, so ".Stj" is added and the name is placed in InitDir. The result
    // uses native separators.
    QCOMPARE(p.FileName, QDir::toNativeSeparators(dir.filePath(QStringLiteral("night.Stj"))));
    QCOMPARE(p.FileTitle, QStringLiteral("night.Stj"));
    QCOMPARE(p.Flags, 0x6);
    QCOMPARE(p.FilterIndex, 1);
    QCOMPARE(p.Filter, kSettingsEntry);

    // A name typed with an extension keeps it; the proposed name's folder is
    // where the dialog starts.
    SaveFileParams again = settingsSave(p.FileName);
    again.OverWritePrompt = false;
    QVERIFY(dialogs().VBGetSaveFileName(again));
    QCOMPARE(again.FileName, QDir::toNativeSeparators(dir.filePath(QStringLiteral("night.log"))));
    // With OverWritePrompt off, only hide read-only (0x4) is left.
    QCOMPARE(again.Flags, 0x4);
}

void FileDialogTest::chosenOpenFile_givesPathTitleFlagsAndFilterEntry()
{
    QTemporaryDir dir;
    // in.txt is never created. A scripted answer is taken as given, with no existence check.
    const QString file = dir.filePath(QStringLiteral("in.txt"));
    clsFileOpenSave::startScript({DialogAnswer{true, file}});
    // The input file browse's arguments.
    OpenFileParams p;
    p.HideReadOnly = true;
    p.Filter = QStringLiteral("All Files (*.*)|*.*");
    p.DlgTitle = QStringLiteral("Select File to Rename");

    QVERIFY(dialogs().VBGetOpenFileName(p));

    QCOMPARE(p.FileName, QDir::toNativeSeparators(file));
    QCOMPARE(p.FileTitle, QStringLiteral("in.txt"));
    QCOMPARE(p.Flags, 0x1004);
    QCOMPARE(p.FilterIndex, 1);
    // The chosen entry, not the whole list: description, NUL, pattern.
    QCOMPARE(p.Filter, QStringLiteral("All Files (*.*)") + QChar(u'\0') + QStringLiteral("*.*"));
    QVERIFY(!p.ReadOnly);
    QCOMPARE(clsFileOpenSave::requests().front().kind, DialogRequest::Open);
    QCOMPARE(clsFileOpenSave::requests().front().title, QStringLiteral("Select File to Rename"));
}

void FileDialogTest::readOnlyTrue_staysTrueAfterOpen()
{
    clsFileOpenSave::startScript({DialogAnswer{true, QStringLiteral("/jobs/a.txt")}});
    OpenFileParams p;
    p.FileName = QStringLiteral("/jobs/a.txt");
    p.ReadOnly = true;

    QVERIFY(dialogs().VBGetOpenFileName(p));

    QVERIFY(p.ReadOnly);
    QCOMPARE(p.Flags, 0x1001);
    // The default filter keeps the blank before its pattern.
    QCOMPARE(p.Filter, QStringLiteral("All (*.*)") + QChar(u'\0') + QStringLiteral(" *.*"));
}

void FileDialogTest::otherFilterChosen_givesThatEntryOrEmptyWhenOutOfRange()
{
    // The third field is the filter index chosen in the dialog. The list below has two entries, so
    // 3 is out of range.
    clsFileOpenSave::startScript({DialogAnswer{true, QStringLiteral("/jobs/a.log"), 2},
                                  DialogAnswer{true, QStringLiteral("/jobs/a.log"), 3}});
    SaveFileParams p;
    p.Filter = QStringLiteral("Text (*.txt)|*.txt|Logs (*.log)|*.log");
    // The copy is taken before the first call changes p, so both calls start from the same
    // arguments.
    SaveFileParams q = p;

    QVERIFY(dialogs().VBGetSaveFileName(p));
    QCOMPARE(p.FilterIndex, 2);
    QCOMPARE(p.Filter, QStringLiteral("Logs (*.log)") + QChar(u'\0') + QStringLiteral("*.log"));

    QVERIFY(dialogs().VBGetSaveFileName(q));
    QCOMPARE(q.FilterIndex, 3);
    QCOMPARE(q.Filter, QString());
}

void FileDialogTest::multipleSelection_givesFolderAndNamesSeparatedByNul()
{
    QTemporaryDir dir;
    // The fourth field lists further chosen files. Two files make a multiple selection; the second
    // answer is a single file.
    clsFileOpenSave::startScript(
        {DialogAnswer{
             true, dir.filePath(QStringLiteral("a.txt")), 1, {dir.filePath(QStringLiteral("b.txt"))}},
         DialogAnswer{true, dir.filePath(QStringLiteral("a.txt"))}});
    OpenFileParams p;
    p.MultiSelect = true;
    p.FileTitle = QStringLiteral("old");
    // single keeps MultiSelect on and FileTitle "old", so its results show what one chosen file
    // gives in multi-select mode.
    OpenFileParams single = p;

    QVERIFY(dialogs().VBGetOpenFileName(p));
    const QChar nul(u'\0');
    // The folder once, then each name, NUL-separated with no closing NUL.
    QCOMPARE(
        p.FileName,
        QDir::toNativeSeparators(dir.path()) + nul + QStringLiteral("a.txt") + nul + QStringLiteral("b.txt"));
    QCOMPARE(p.FileTitle, QString());
    // 0x1200 is file must exist plus multi-select (0x200). There is no 0x4, because HideReadOnly
    // is unset here.
    QCOMPARE(p.Flags, 0x1200);

    // One file chosen: its full path.
    QVERIFY(dialogs().VBGetOpenFileName(single));
    QCOMPARE(single.FileName, QDir::toNativeSeparators(dir.filePath(QStringLiteral("a.txt"))));
    // FileTitle is cleared even for a single file when MultiSelect is on.
    QCOMPARE(single.FileTitle, QString());
}

void FileDialogTest::tooLongProposal_showsTheDialogWithoutIt()
{
    // 261 characters are proposed as they are; a name longer than any path
    // the platform takes is left out, and the dialog shows all the same.
    const QString long261 = QStringLiteral("/") + QString(260, u'x');
    // One character more than kMultiSelectBufferSize, so it cannot fit even the multi-select size.
    const QString tooLong = QStringLiteral("/") + QString(stampel::kMultiSelectBufferSize, u'x');
    clsFileOpenSave::startScript({DialogAnswer{true, QStringLiteral("/jobs/a.stj")},
                                  DialogAnswer{true, QStringLiteral("/jobs/b.stj")},
                                  DialogAnswer{true, QStringLiteral("/jobs/c.stj")}});
    SaveFileParams save = settingsSave(long261);
    QVERIFY(dialogs().VBGetSaveFileName(save));
    SaveFileParams saveTooLong = settingsSave(tooLong);
    QVERIFY(dialogs().VBGetSaveFileName(saveTooLong));
    // The answer as the platform names it (Z:\jobs\b.stj on the current drive of Windows).
    QCOMPARE(saveTooLong.FileName,
             QDir::toNativeSeparators(QFileInfo(QStringLiteral("/jobs/b.stj")).absoluteFilePath()));
    OpenFileParams openTooLong = settingsOpen(tooLong);
    openTooLong.MultiSelect = true;
    // MultiSelect is on, so the larger buffer is checked as well.
    QVERIFY(dialogs().VBGetOpenFileName(openTooLong));

    const auto& requests = clsFileOpenSave::requests();
    QCOMPARE(requests.size(), 3u);
    // Only the 261-character proposal reaches the dialog; the two longer ones are replaced by an
    // empty name.
    QCOMPARE(requests[0].fileName, long261);
    QCOMPARE(requests[1].fileName, QString());
    QCOMPARE(requests[2].fileName, QString());
}

void FileDialogTest::directory_givesChosenFolderOrEmpty()
{
    QTemporaryDir dir;
    // One chosen folder, then a cancel.
    clsFileOpenSave::startScript({DialogAnswer{true, dir.path()}, DialogAnswer{false}});
    QWidget owner;

    QCOMPARE(dialogs().VBGetDirectory(&owner), QDir::toNativeSeparators(dir.path()));
    QCOMPARE(dialogs().VBGetDirectory(&owner, QStringLiteral("Pick")), QString());

    QCOMPARE(clsFileOpenSave::requests().size(), 2u);
    QCOMPARE(clsFileOpenSave::requests()[0].kind, DialogRequest::Directory);
    // The title used when none is passed.
    QCOMPARE(clsFileOpenSave::requests()[0].title, QStringLiteral("Select a Directory"));
    QCOMPARE(clsFileOpenSave::requests()[0].owner, &owner);
    QCOMPARE(clsFileOpenSave::requests()[1].title, QStringLiteral("Pick"));
}

void FileDialogTest::realSave_typedNameGetsDefaultExtension()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString title, filter, folder;
    bool typed = false;
    // Each value is captured by reference inside the modal loop and checked only after
    // VBGetSaveFileName returns.
    DialogDriver driver([&](QFileDialog* dlg) {
        title = dlg->windowTitle();
        filter = shownFilter(dlg);
        folder = dlg->directory().absolutePath();
        typed = typeFileName(dlg, QStringLiteral("night"));
        accept(dlg);
    });
    SaveFileParams p = settingsSave(QString(), dir.path());

    const bool chosen = dialogs().VBGetSaveFileName(p);

    // If the watchdog had fired, the other checks would describe a rejected dialog rather than the
    // driver's choice.
    QVERIFY(!driver.timedOut);
    QVERIFY(typed);
    QCOMPARE(title, QStringLiteral("Save your settings"));
    QCOMPARE(filter, QStringLiteral("Settings (*.stj)"));
    // Both sides are passed through absolutePath, so separators and form match.
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QVERIFY(chosen);
    QCOMPARE(p.FileName, QDir::toNativeSeparators(dir.filePath(QStringLiteral("night.Stj"))));
    QCOMPARE(p.FileTitle, QStringLiteral("night.Stj"));
    QCOMPARE(p.Flags, 0x6);
    QCOMPARE(p.FilterIndex, 1);
    QCOMPARE(p.Filter, kSettingsEntry);
}

void FileDialogTest::realSave_asksBeforeReplacingAndNoKeepsTheDialogOpen()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("keep.stj"));
    touch(existing);
    QString proposed, question;
    bool openAfterNo = false;
    // The message box handler is queued before accept, because accept blocks in the box's loop
    // until the box is answered. After No, the dialog must still be visible; rejecting it then
    // turns the call into a cancel.
    DialogDriver driver([&](QFileDialog* dlg) {
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposed = edit ? edit->text() : QString();
        answerNextMessageBox(dlg, QMessageBox::No, &question);
        accept(dlg);
        openAfterNo = dlg->isVisible();
        dlg->reject();
    });
    SaveFileParams p = settingsSave(existing);

    QVERIFY(!dialogs().VBGetSaveFileName(p));

    QVERIFY(!driver.timedOut);
    // The box shows only the name part of the proposed full path.
    QCOMPARE(proposed, QStringLiteral("keep.stj"));
    QVERIFY2(question.contains(QStringLiteral("already exists")), qPrintable(question));
    QVERIFY(openAfterNo);
    // Cancelled: the path that came in is gone.
    QCOMPARE(p.FileName, QString());
    // After a real cancel the index is exactly 0, which is stricter than the < 1 the scripted
    // tests check.
    QCOMPARE(p.FilterIndex, 0);
}

void FileDialogTest::realOpen_refusesMissingFileAndListsSettingsOfEitherCase()
{
    QTemporaryDir dir;
    // night.Stj and day.stj differ only in the case of their extension, and other.txt must stay
    // out of the listing.
    touch(dir.filePath(QStringLiteral("night.Stj")));
    touch(dir.filePath(QStringLiteral("day.stj")));
    touch(dir.filePath(QStringLiteral("other.txt")));
    QString filter, warning;
    QStringList listed;
    bool openAfterMissing = false;
    DialogDriver driver([&](QFileDialog* dlg) {
        filter = shownFilter(dlg);
        listed = listedNames(dlg, dir.path(), 2);
        typeFileName(dlg, QStringLiteral("missing.stj"));
        answerNextMessageBox(dlg, QMessageBox::Ok, &warning);
        // The name does not exist and the file-must-exist flag is set, so accept shows a warning
        // naming the file and leaves the dialog open.
        accept(dlg);
        openAfterMissing = dlg->isVisible();
        // Then pick a file that exists.
        typeFileName(dlg, QStringLiteral("night.Stj"));
        accept(dlg);
    });
    OpenFileParams p = settingsOpen(QString(), dir.path());

    const bool chosen = dialogs().VBGetOpenFileName(p);

    QVERIFY(!driver.timedOut);
    QCOMPARE(filter, QStringLiteral("Settings (*.stj)"));
    QCOMPARE(listed, (QStringList{QStringLiteral("day.stj"), QStringLiteral("night.Stj")}));
    QVERIFY(openAfterMissing);
    QVERIFY2(warning.contains(QStringLiteral("missing.stj")), qPrintable(warning));
    QVERIFY(chosen);
    QCOMPARE(p.FileName, QDir::toNativeSeparators(dir.filePath(QStringLiteral("night.Stj"))));
    QCOMPARE(p.FileTitle, QStringLiteral("night.Stj"));
    // The real dialog gives the same flags as the scripted one.
    QCOMPARE(p.Flags, 0x1004);
    QCOMPARE(p.FilterIndex, 1);
    QCOMPARE(p.Filter, kSettingsEntry);
}

void FileDialogTest::realOpen_allFilesListsNamesWithoutExtension()
{
    QTemporaryDir dir;
    // README has no dot, so this checks that the *.* filter still lists names without an
    // extension.
    touch(dir.filePath(QStringLiteral("README")));
    touch(dir.filePath(QStringLiteral("in.txt")));
    QString filter;
    QStringList listed;
    DialogDriver driver([&](QFileDialog* dlg) {
        filter = shownFilter(dlg);
        listed = listedNames(dlg, dir.path(), 2);
        typeFileName(dlg, QStringLiteral("README"));
        accept(dlg);
    });
    // The input file browse's arguments.
    OpenFileParams p;
    p.HideReadOnly = true;
    p.Filter = QStringLiteral("All Files (*.*)|*.*");
    p.InitDir = dir.path();
    p.DlgTitle = QStringLiteral("Select File to Rename");

    QVERIFY(dialogs().VBGetOpenFileName(p));

    QVERIFY(!driver.timedOut);
    QCOMPARE(filter, QStringLiteral("All Files (*.*)"));
    QCOMPARE(listed, (QStringList{QStringLiteral("README"), QStringLiteral("in.txt")}));
    QCOMPARE(p.FileName, QDir::toNativeSeparators(dir.filePath(QStringLiteral("README"))));
    QCOMPARE(p.Filter, QStringLiteral("All Files (*.*)") + QChar(u'\0') + QStringLiteral("*.*"));
}

void FileDialogTest::realDirectory_offersFoldersOnlyAndGivesTheChosenOne()
{
    QTemporaryDir dir;
    // A subfolder to choose, so the result differs from the start folder.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QString title;
    bool foldersOnly = false;
    DialogDriver driver([&](QFileDialog* dlg) {
        title = dlg->windowTitle();
        // Both the folder file mode and the ShowDirsOnly option must be set for the check to pass.
        foldersOnly = dlg->fileMode() == QFileDialog::Directory && dlg->testOption(QFileDialog::ShowDirsOnly);
        // The full path of the folder is typed, so the result does not depend on the folder the
        // dialog starts in.
        typeFileName(dlg, dir.filePath(QStringLiteral("sub")));
        accept(dlg);
    });
    QWidget owner;

    const QString chosen = dialogs().VBGetDirectory(&owner);

    QVERIFY(!driver.timedOut);
    QCOMPARE(title, QStringLiteral("Select a Directory"));
    QVERIFY(foldersOnly);
    QCOMPARE(chosen, QDir::toNativeSeparators(dir.filePath(QStringLiteral("sub"))));
}

// QTEST_MAIN creates the QApplication that the dialogs need. The moc include is required because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(FileDialogTest)
#include "test_filedialog.moc"
