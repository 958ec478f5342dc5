#include "session/newname.h"

namespace stampel {

namespace {

std::optional<NewNameProblem> checkPart(std::string_view text, const char* what)
{
    const std::string part = std::string("The new filename ") + what;
    if (text.find_first_of("/\\") != std::string_view::npos)
        return NewNameProblem{
            makeError(err::BadFileName),
            part + " must not contain \"/\" or \"\\\": the file is renamed in its own folder."};
    if (text.find('\0') != std::string_view::npos)
        return NewNameProblem{makeError(err::BadFileName), part + " must not contain a NUL character."};
    if (text == "." || text == "..")
        return NewNameProblem{makeError(err::BadFileName), part + " cannot be \".\" or \"..\"."};
    return std::nullopt;
}

NewNameProblem archiveProblem(const std::string& why)
{
    return NewNameProblem{makeError(err::BadFileName), "The archive folder " + why};
}

}  // namespace

std::optional<NewNameProblem> CheckArchiveDir(std::string_view dir)
{
    if (dir.empty())
        return std::nullopt;
    if (dir.find('\0') != std::string_view::npos)
        return archiveProblem("must not contain a NUL character.");
    if (dir.find_first_of("\\:") != std::string_view::npos)
        return archiveProblem("must not contain \"\\\" or \":\": steps are separated by \"/\".");
    if (dir.front() == '/')
        return archiveProblem("must be a folder inside the input file's folder, not an absolute path.");
    if (dir.back() == '/')
        dir.remove_suffix(1);
    for (std::size_t start = 0;;) {
        const std::size_t end = dir.find('/', start);
        const std::string_view step = dir.substr(start, end == std::string_view::npos ? end : end - start);
        if (step.empty() || step == "." || step == "..")
            return archiveProblem(
                "must be a folder inside the input file's folder: no empty, \".\" or "
                "\"..\" steps.");
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<NewNameProblem> CheckNewNameParts(std::string_view preamble, std::string_view extension)
{
    if (auto problem = checkPart(preamble, "preamble"))
        return problem;
    return checkPart(extension, "extension");
}

}  // namespace stampel
