#pragma once
// The Open, Save As and folder dialogs of the program, and two path helpers.
// One shared object serves every caller; it keeps nothing between calls.
//
// Every file dialog goes through here, so tests can answer the dialogs from a
// script instead of waiting for a person.

#include <QString>
#include <QStringList>

#include <deque>
#include <utility>
#include <vector>

class QWidget;

namespace stampel {

// Arguments of the Open dialog. FileName, FileTitle, ReadOnly, Filter,
// FilterIndex and Flags are in and out; the rest are inputs.
struct OpenFileParams {
    QString FileName;
    QString FileTitle;
    bool FileMustExist = true;
    bool MultiSelect = false;
    bool ReadOnly = false;
    bool HideReadOnly = false;
    QString Filter = QStringLiteral("All (*.*)| *.*");
    int FilterIndex = 1;
    QString InitDir;
    QString DlgTitle;
    QString DefaultExt;
    QWidget* owner = nullptr;  // nullptr: no owner window
    int Flags = 0;
};

// Arguments of the Save As dialog. FileName, FileTitle, Filter, FilterIndex and
// Flags are in and out; the rest are inputs.
struct SaveFileParams {
    QString FileName;
    QString FileTitle;
    bool OverWritePrompt = true;
    QString Filter = QStringLiteral("All (*.*)| *.*");
    int FilterIndex = 1;
    QString InitDir;
    QString DlgTitle;
    QString DefaultExt;
    QWidget* owner = nullptr;  // nullptr: no owner window
    int Flags = 0;
};

// What a scripted dialog answers. `path` is the chosen file or folder; a path
// without a folder is taken in the folder the dialog would have opened in.
// `morePaths` are further files of a multiple selection. DialogAnswer::real()
// shows the real dialog instead, for tests of what happens while one is open.
struct DialogAnswer {
    static DialogAnswer real()
    {
        DialogAnswer a;
        a.showReal = true;
        return a;
    }

    DialogAnswer(bool accepted_ = false, QString path_ = {}, int filterIndex_ = 1,
                 QStringList morePaths_ = {})
        : accepted(accepted_),
          path(std::move(path_)),
          filterIndex(filterIndex_),
          morePaths(std::move(morePaths_))
    {}

    bool accepted;
    QString path;
    int filterIndex;
    QStringList morePaths;
    bool showReal = false;
};

// A dialog as it would have been shown, recorded while a script runs.
struct DialogRequest {
    enum Kind { Open, Save, Directory };
    Kind kind = Open;
    QString title;
    QString filter;  // converted: description, NUL, pattern, ..., NUL, NUL
    int filterIndex = 0;
    QString fileName;  // the proposed name
    QString initDir;
    QString defaultExt;
    int flags = 0;  // the final flags; 3 (file-system folders only) for Directory
    QWidget* owner = nullptr;
};

class clsFileOpenSave {
public:
    using OpenFileParams = stampel::OpenFileParams;
    using SaveFileParams = stampel::SaveFileParams;
    using DialogAnswer = stampel::DialogAnswer;
    using DialogRequest = stampel::DialogRequest;

    static clsFileOpenSave& instance();

    clsFileOpenSave(const clsFileOpenSave&) = delete;
    clsFileOpenSave& operator=(const clsFileOpenSave&) = delete;

    // The folder part of a path, with or without its closing separator.
    QString RetOnlyPath(const QString& PathFileName, bool ReturnSlash = true) const;
    // The name part of a path.
    QString RetOnlyFilename(const QString& PathFileName) const;

    // Show the Open dialog; true when the user chose a file. On success FileName
    // is the full path (with several files: the folder, then each name, all
    // separated by NUL characters, FileTitle then empty), FileTitle the name,
    // Flags the dialog's flags, FilterIndex the filter the user ended with (from 1)
    // and Filter that filter's entry (description, NUL, pattern); ReadOnly turns
    // true only when the flags hold the read-only bit. On cancel FileName,
    // FileTitle and Filter are empty, Flags and FilterIndex 0, ReadOnly unchanged.
    // A FileName longer than any path the platform takes (kFileBufferSize) is
    // not proposed; the dialog shows without it.
    bool VBGetOpenFileName(OpenFileParams& p);

    // Show the Save As dialog; outputs as for Open, without multiple selection and
    // read-only. The dialog asks before an existing file is chosen when
    // OverWritePrompt, and completes a name typed without extension with DefaultExt.
    bool VBGetSaveFileName(SaveFileParams& p);

    // Show the folder chooser; the chosen folder, or empty when cancelled.
    QString VBGetDirectory(QWidget* xForm, const QString& szTitle = QStringLiteral("Select a Directory"));

    // Test hooks. While a script runs no dialog is shown: each request is recorded
    // and answered with the next queued answer ("cancelled" when none is left).
    static void startScript(std::deque<DialogAnswer> answers = {});
    static void stopScript();
    static const std::vector<DialogRequest>& requests();

private:
    clsFileOpenSave() = default;
};

}  // namespace stampel
