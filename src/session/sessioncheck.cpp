#include "session/sessioncheck.h"

#include "core/filefacts.h"
#include "core/paths.h"
#include "session/openfiles.h"
#include "session/tidycheck.h"

namespace stampel {

namespace {

OpenFileFinder& openFileFinder()
{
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
    std::vector<std::string> tidyFindings(const SessionModel& session) const override
    {
        if (const TidyCheck& check = tidyCheck())
            return check(session);
        return stampel::tidyFindings(session);
    }
};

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

std::vector<std::string> checkSession(const SessionModel& session, const LocalDateTime& now,
                                      const LocaleFormats& locale, const CheckLooks& looks)
{
    std::vector<std::string> out;
    const FileSystemView& fs = looks.fileSystem();
    const SessionPlan plan = planSession(session, now, locale, fs);
    for (const Warning w :
         {Warning::TimeNotSet, Warning::TimeNotValid, Warning::NeverDue, Warning::NoInputFile}) {
        if (plan.has(w))
            out.emplace_back(warningText(w));
    }

    const std::string& input = session.values().inputFile;
    PathKind inputKind = PathKind::Missing;
    if (!input.empty()) {
        inputKind = fs.kind(input);
        switch (inputKind) {
        case PathKind::Missing:
            out.push_back(std::string(warningText(Warning::InputMissing)) + ": " + input);
            break;
        case PathKind::Folder:
            out.push_back(std::string(warningText(Warning::InputIsFolder)) + ": " + input);
            break;
        case PathKind::Other:
            out.push_back("input is not a regular file: " + input);
            break;
        case PathKind::File:
            break;
        }
        // The rename makes a new name in the input's folder and takes its old one away.
        const std::string folder = ParentFolder(input);
        if (fs.kind(folder) == PathKind::Folder && !looks.folderWritable(folder))
            out.push_back("the input file's folder is not writable: " + folder);
    }

    if (const auto& problem = session.nameProblem()) {
        out.push_back(std::string(warningText(Warning::UnsafeName)) + ": " + problem->message);
    } else if (plan.has(Warning::NameTaken)) {
        std::string taken = std::string(warningText(Warning::NameTaken)) + ": " + plan.newPath;
        if (session.values().onCollision == OnCollision::AddCounter)
            taken += ", and so is every name with -2 to -" + std::to_string(kLastNameCounter);
        out.push_back(std::move(taken));
    }

    if (inputKind == PathKind::File) {
        if (const auto holders = looks.openBy(input); holders && !holders->empty())
            out.push_back("input file is open in " + joined(*holders));
    }

    for (std::string& finding : looks.tidyFindings(session))
        out.push_back(std::move(finding));
    return out;
}

}  // namespace stampel
