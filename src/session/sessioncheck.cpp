/*
 * Gathers every check finding for a session. The planner's warnings come first, then what the file
 * system and the process queries say about the input file, its folder, the new name, the programs
 * holding the file open and the tidying. The real queries live in one static RealCheckLooks. Its
 * open-file and tidy answers can be replaced through hooks that setOpenFileFinder and setTidyCheck
 * store; while a hook is empty, the system's own answer is used.
 */
#include "session/sessioncheck.h"

#include "core/filefacts.h"
#include "core/paths.h"
#include "session/openfiles.h"
#include "session/tidycheck.h"

namespace stampel {

namespace {

OpenFileFinder& openFileFinder()
{
    // This is made on the first call and stays empty, so it converts to false, until
    // setOpenFileFinder assigns it.
    static OpenFileFinder finder;
    return finder;
}

TidyCheck& tidyCheck()
{
    static TidyCheck check;
    return check;
}

class RealCheckLooks final : public CheckLooks {
public:
    const FileSystemView& fileSystem() const override { return realFileSystem(); }
    bool folderWritable(const std::string& folder) const override { return stampel::folderWritable(folder); }
    std::optional<std::vector<std::string>> openBy(const std::string& path) const override
    {
        // A finder that has been set overrides the system even where the system could tell.
        if (const OpenFileFinder& finder = openFileFinder())
            return finder(path);
        // The programs writing to it, where the system tells.
        if (!canTellOpenWriters())
            return std::nullopt;
        std::vector<std::string> holders;
        for (const OpenWriter& w : findOpenWriters(path))
            holders.push_back(w.name + " (pid " + std::to_string(w.pid) + ")");
        return holders;
    }
    std::vector<Message> tidyFindings(const SessionModel& session) const override
    {
        if (const TidyCheck& check = tidyCheck())
            return check(session);
        return stampel::tidyFindings(session);
    }
};

// This joins the parts with ", ", so {"a", "b"} gives "a, b" and an empty list gives "".
std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace

const CheckLooks& realCheckLooks()
{
    static const RealCheckLooks looks;
    return looks;
}

void setOpenFileFinder(OpenFileFinder finder)
{
    openFileFinder() = std::move(finder);
}

void setTidyCheck(TidyCheck check)
{
    tidyCheck() = std::move(check);
}

std::vector<Message> checkSession(const SessionModel& session, const LocalDateTime& now,
                                  const LocaleFormats& locale, const CheckLooks& looks)
{
    std::vector<Message> out;
    const FileSystemView& fs = looks.fileSystem();
    const SessionPlan plan = planSession(session, now, locale, fs);
    // Only these four planner warnings are reported here; NameTaken is reported further down,
    // after the input and folder findings.
    for (const Warning w :
         {Warning::TimeNotSet, Warning::TimeNotValid, Warning::NeverDue, Warning::NoInputFile}) {
        if (plan.has(w))
            out.push_back(warningMessage(w));
    }

    const std::string& input = session.values().inputFile;
    PathKind inputKind = PathKind::Missing;
    // With no input file set, the kind stays Missing but nothing is reported here, and the
    // open-file check below is skipped.
    if (!input.empty()) {
        inputKind = fs.kind(input);
        switch (inputKind) {
        case PathKind::Missing:
            out.push_back(warningAbout(Warning::InputMissing, Message::plain(input)));
            break;
        case PathKind::Folder:
            out.push_back(warningAbout(Warning::InputIsFolder, Message::plain(input)));
            break;
        case PathKind::Other:
            out.push_back(STAMPEL_TEXT("stampel::Check", "input is not a regular file: %1").arg(input));
            break;
        case PathKind::File:
            break;
        }
        // The rename makes a new name in the input's folder and takes its old one away.
        const std::string folder = ParentFolder(input);
        // The folder is tested only when it exists, so a missing folder adds no finding of its
        // own.
        if (fs.kind(folder) == PathKind::Folder && !looks.folderWritable(folder))
            out.push_back(
                STAMPEL_TEXT("stampel::Check", "the input file's folder is not writable: %1").arg(folder));
    }

    // An unsafe name replaces the taken-name finding, so at most one finding about the new name is
    // reported.
    if (const auto& problem = session.nameProblem()) {
        out.push_back(warningAbout(Warning::UnsafeName, problem->message));
    } else if (plan.has(Warning::NameTaken)) {
        Message taken = warningAbout(Warning::NameTaken, Message::plain(plan.newPath));
        // With counters on, the message is widened to claim that the names with -2 up to
        // kLastNameCounter are taken as well.
        if (session.values().onCollision == OnCollision::AddCounter)
            taken = STAMPEL_TEXT("stampel::Check", "%1, and so is every name with -2 to -%2")
                        .arg(taken)
                        .arg(kLastNameCounter);
        out.push_back(std::move(taken));
    }

    if (inputKind == PathKind::File) {
        // A nullopt result ("cannot tell") and an empty list both add nothing.
        if (const auto holders = looks.openBy(input); holders && !holders->empty())
            out.push_back(STAMPEL_TEXT("stampel::Check", "input file is open in %1").arg(joined(*holders)));
    }

    // The tidying findings always come last.
    for (Message& f : looks.tidyFindings(session))
        out.push_back(std::move(f));
    return out;
}

}  // namespace stampel
