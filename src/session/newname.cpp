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

}  // namespace

std::optional<NewNameProblem> CheckNewNameParts(std::string_view preamble, std::string_view extension)
{
    if (auto problem = checkPart(preamble, "preamble"))
        return problem;
    return checkPart(extension, "extension");
}

}  // namespace stampel
