#include "dialogs/clsFileOpenSave.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <optional>
#include <string>

#include "base/ending.h"
#include "core/error.h"
#include "dialogs/filedialogcore.h"

namespace stampel {

namespace {

struct Script {
    std::deque<DialogAnswer> answers;
};
std::optional<Script>& script()
{
    static std::optional<Script> s;
    return s;
}
std::vector<DialogRequest>& recorded()
{
    static std::vector<DialogRequest> v;
    return v;
}

// The folder browser's options: file-system folders only, not below the domain.
constexpr int kBrowseFlags = 0x1 | 0x2;

std::string toStd(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Keeps embedded NUL characters, which separate the entries of a filter.
QString fromStd(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A proposal longer than any path the platform takes names no file that can
// be opened or saved: it is left out rather than keeping the dialog from
// showing (a path, once that long, would otherwise block every later dialog).
QString proposal(const QString& text, int bufferSize)
{
    return text.size() > bufferSize ? QString() : text;
}

// The folder a dialog opens in: that of a proposed name with a folder, else
// InitDir, else the current folder.
QString startFolder(const QString& fileName, const QString& initDir)
{
    if (!fileName.isEmpty()) {
        const QFileInfo info(fileName);
        if (info.isAbsolute())
            return info.absolutePath();
    }
    return initDir.isEmpty() ? QDir::currentPath() : QDir(initDir).absolutePath();
}

// What the dialog gave back, before the outputs are filled in.
struct Outcome {
    bool accepted = false;
    QStringList files;  // absolute paths
    int filterIndex = 0;
};

// A chosen path as the real dialog would return it: absolute, in the folder the
// dialog opened in, and completed with the default extension.
QString completedPath(const QString& path, const DialogRequest& r)
{
    const QString absolute = QDir::cleanPath(QDir(startFolder(r.fileName, r.initDir)).absoluteFilePath(path));
    if (QFileInfo(absolute).isDir())
        return absolute;
    return fromStd(WithDefaultExtension(toStd(absolute), toStd(r.defaultExt), "/"));
}

Outcome showFileDialog(const DialogRequest& r);

Outcome answerFromScript(Script& s, const DialogRequest& r)
{
    recorded().push_back(r);
    if (s.answers.empty())
        return {};
    const DialogAnswer a = s.answers.front();
    s.answers.pop_front();
    if (a.showReal)
        return showFileDialog(r);
    if (!a.accepted)
        return {};
    Outcome o{true, {completedPath(a.path, r)}, a.filterIndex};
    for (const QString& more : a.morePaths)
        o.files.push_back(completedPath(more, r));
    return o;
}

// The name filter the dialog lists for one entry. Qt takes the patterns from the
// last parentheses of the text and, with HideNameFilterDetails, shows only what
// comes before them: so the user sees the description exactly as written, and
// the dialog applies the patterns as the Windows dialog would match them.
// Patterns holding characters outside Qt's filter syntax are not supported.
QString qtNameFilter(const FilterPair& pair)
{
    QStringList patterns;
    for (const std::string& p : MatchPatterns(pair.pattern))
        patterns.push_back(fromStd(p));
    return fromStd(pair.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
        QLatin1Char(')');
}

Outcome showFileDialog(const DialogRequest& r)
{
    QFileDialog dlg(r.owner, r.title);
    dlg.setObjectName(QStringLiteral("stampelFileDialog"));
    // Qt's own dialog, so that the default suffix, the filters, must-exist and
    // the overwrite question behave the same on every platform.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    if (r.kind == DialogRequest::Save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, (r.flags & ofn::OverwritePrompt) == 0);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        if ((r.flags & ofn::AllowMultiSelect) != 0)
            dlg.setFileMode(QFileDialog::ExistingFiles);
        else if ((r.flags & ofn::FileMustExist) != 0)
            dlg.setFileMode(QFileDialog::ExistingFile);
        else
            dlg.setFileMode(QFileDialog::AnyFile);
    }

    QStringList nameFilters;
    QStringList shownFilters;  // what the dialog lists: the descriptions
    for (const FilterPair& pair : FilterPairs(toStd(r.filter))) {
        nameFilters.push_back(qtNameFilter(pair));
        shownFilters.push_back(fromStd(pair.description).trimmed());
    }
    if (!nameFilters.isEmpty()) {
        dlg.setNameFilters(nameFilters);
        const bool inRange = r.filterIndex >= 1 && r.filterIndex <= nameFilters.size();
        dlg.selectNameFilter(nameFilters.at(inRange ? r.filterIndex - 1 : 0));
    }

    dlg.setDefaultSuffix(r.defaultExt);
    dlg.setDirectory(startFolder(r.fileName, r.initDir));
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);

    if (execModal(dlg, QDialog::Rejected) != QDialog::Accepted)
        return {};
    Outcome o{true, dlg.selectedFiles(), r.filterIndex};
    if (!nameFilters.isEmpty()) {
        // Depending on the Qt version the selected filter comes back whole or as shown.
        const QString selected = dlg.selectedNameFilter();
        qsizetype i = nameFilters.indexOf(selected);
        if (i < 0)
            i = shownFilters.indexOf(selected);
        o.filterIndex = static_cast<int>(i) + 1;
    }
    return o;
}

Outcome runFileDialog(const DialogRequest& r)
{
    if (auto& s = script())
        return answerFromScript(*s, r);
    return showFileDialog(r);
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// FileName for several chosen files: the folder, then each name, separated by NUL
// characters, as the Windows dialog fills its buffer.
QString multipleSelection(const QStringList& files)
{
    QString out = nativePath(QFileInfo(files.first()).absolutePath());
    for (const QString& f : files) {
        out += QChar(u'\0');
        out += QFileInfo(f).fileName();
    }
    return out;
}

template <typename Params>
bool cancelled(Params& p)
{
    p.FileName.clear();
    p.FileTitle.clear();
    p.Flags = 0;
    p.FilterIndex = 0;
    p.Filter.clear();
    return false;
}

}  // namespace

clsFileOpenSave& clsFileOpenSave::instance()
{
    static clsFileOpenSave shared;
    return shared;
}

QString clsFileOpenSave::RetOnlyPath(const QString& PathFileName, bool ReturnSlash) const
{
    return fromStd(stampel::RetOnlyPath(toStd(PathFileName), ReturnSlash));
}

QString clsFileOpenSave::RetOnlyFilename(const QString& PathFileName) const
{
    return fromStd(stampel::RetOnlyFilename(toStd(PathFileName)));
}

bool clsFileOpenSave::VBGetOpenFileName(OpenFileParams& p)
{
    const int flags = FinalOpenFlags(p.Flags, p.ReadOnly, p.HideReadOnly, p.MultiSelect, p.FileMustExist);
    const std::string converted = ConvertFilter(toStd(p.Filter));
    const int bufferSize = FileBufferSize(flags);
    const QString proposed = proposal(p.FileName, bufferSize);

    const DialogRequest request{DialogRequest::Open, p.DlgTitle, fromStd(converted),
                                p.FilterIndex,       proposed,   p.InitDir,
                                p.DefaultExt,        flags,      p.owner};
    const Outcome o = runFileDialog(request);
    if (!o.accepted || o.files.isEmpty())
        return cancelled(p);

    if ((flags & ofn::AllowMultiSelect) != 0) {
        p.FileTitle.clear();
        p.FileName = o.files.size() == 1 ? nativePath(o.files.first()) : multipleSelection(o.files);
    } else {
        p.FileName = nativePath(o.files.first());
        p.FileTitle = QFileInfo(o.files.first()).fileName();
    }
    // Qt's dialog has no read-only check box, so the flags come back as they went in.
    p.Flags = flags;
    p.FilterIndex = o.filterIndex;
    p.Filter = fromStd(FilterEntry(converted, p.FilterIndex));
    if ((p.Flags & ofn::ReadOnly) != 0)
        p.ReadOnly = true;
    return true;
}

bool clsFileOpenSave::VBGetSaveFileName(SaveFileParams& p)
{
    const int flags = FinalSaveFlags(p.Flags, p.OverWritePrompt);
    const std::string converted = ConvertFilter(toStd(p.Filter));
    const QString proposed = proposal(p.FileName, kFileBufferSize);

    const DialogRequest request{DialogRequest::Save, p.DlgTitle, fromStd(converted),
                                p.FilterIndex,       proposed,   p.InitDir,
                                p.DefaultExt,        flags,      p.owner};
    const Outcome o = runFileDialog(request);
    if (!o.accepted || o.files.isEmpty())
        return cancelled(p);

    p.FileName = nativePath(o.files.first());
    p.FileTitle = QFileInfo(o.files.first()).fileName();
    p.Flags = flags;
    p.FilterIndex = o.filterIndex;
    p.Filter = fromStd(FilterEntry(converted, p.FilterIndex));
    return true;
}

QString clsFileOpenSave::VBGetDirectory(QWidget* xForm, const QString& szTitle)
{
    if (auto& s = script()) {
        recorded().push_back({DialogRequest::Directory, szTitle, {}, 0, {}, {}, {}, kBrowseFlags, xForm});
        if (s->answers.empty())
            return {};
        const DialogAnswer a = s->answers.front();
        s->answers.pop_front();
        if (!a.showReal) {
            if (!a.accepted)
                return {};
            return nativePath(QDir::cleanPath(QDir::current().absoluteFilePath(a.path)));
        }
    }

    QFileDialog dlg(xForm, szTitle);
    dlg.setObjectName(QStringLiteral("stampelDirectoryDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setFileMode(QFileDialog::Directory);
    if (execModal(dlg, QDialog::Rejected) != QDialog::Accepted)
        return {};
    const QStringList chosen = dlg.selectedFiles();
    return chosen.isEmpty() ? QString() : nativePath(chosen.first());
}

void clsFileOpenSave::startScript(std::deque<DialogAnswer> answers)
{
    script() = Script{std::move(answers)};
    recorded().clear();
}

void clsFileOpenSave::stopScript()
{
    script().reset();
}

const std::vector<DialogRequest>& clsFileOpenSave::requests()
{
    return recorded();
}

}  // namespace stampel
