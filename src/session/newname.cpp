/*
 * Checks the texts a settings file gives for the new name's preamble and extension, and for the
 * archive folder. Each check returns a NewNameProblem for the first rule broken, or nullopt. Every
 * problem carries the BadFileName error; only the message differs. checkPart runs the same three
 * tests on either part. CheckNewNameParts tests the preamble first, so when both parts are bad
 * only the preamble's problem is reported.
 */
#include "session/newname.h"

namespace stampel {

namespace {

// Chooses only the wording of the message; both parts get the same tests.
enum class Part { Preamble, Extension };

std::optional<NewNameProblem> checkPart(std::string_view text, Part part)
{
    const bool preamble = part == Part::Preamble;
    // The tests run in this order, and the first that fails is reported: "/\0" gets the separator
    // message, not the NUL one.
    if (text.find_first_of("/\\") != std::string_view::npos)
        return NewNameProblem{
            makeError(err::BadFileName),
            preamble
                ? STAMPEL_TEXT("stampel::NewName",
                               "The new filename preamble must not contain \"/\" or \"\\\": the file is "
                               "renamed in its own folder.")
                : STAMPEL_TEXT("stampel::NewName",
                               "The new filename extension must not contain \"/\" or \"\\\": the file is "
                               "renamed in its own folder.")};
    if (text.find('\0') != std::string_view::npos)
        return NewNameProblem{
            makeError(err::BadFileName),
            preamble ? STAMPEL_TEXT("stampel::NewName",
                                    "The new filename preamble must not contain a NUL character.")
                     : STAMPEL_TEXT("stampel::NewName",
                                    "The new filename extension must not contain a NUL character.")};
    // Only the whole text is compared, so "..x" and "a.." pass, and an empty part passes every
    // test.
    if (text == "." || text == "..")
        return NewNameProblem{
            makeError(err::BadFileName),
            preamble
                ? STAMPEL_TEXT("stampel::NewName", "The new filename preamble cannot be \".\" or \"..\".")
                : STAMPEL_TEXT("stampel::NewName", "The new filename extension cannot be \".\" or \"..\".")};
    return std::nullopt;
}

NewNameProblem archiveProblem(Message why)
{
    return NewNameProblem{makeError(err::BadFileName), std::move(why)};
}

}  // namespace

std::optional<NewNameProblem> CheckArchiveDir(std::string_view dir)
{
    // Returning here also keeps front() and back() below from seeing an empty view.
    if (dir.empty())
        return std::nullopt;
    if (dir.find('\0') != std::string_view::npos)
        return archiveProblem(
            STAMPEL_TEXT("stampel::NewName", "The archive folder must not contain a NUL character."));
    // The colon catches drive forms such as "C:x" and the backslash catches "\\x", which leaves
    // only a leading "/" for the absolute test.
    if (dir.find_first_of("\\:") != std::string_view::npos)
        return archiveProblem(STAMPEL_TEXT(
            "stampel::NewName",
            "The archive folder must not contain \"\\\" or \":\": steps are separated by \"/\"."));
    if (dir.front() == '/')
        return archiveProblem(STAMPEL_TEXT(
            "stampel::NewName",
            "The archive folder must be a folder inside the input file's folder, not an absolute path."));
    // One trailing slash is dropped, so "a/b/" is checked as "a/b". "a/b//" still ends in "/", and
    // its last step comes out empty and is refused.
    if (dir.back() == '/')
        dir.remove_suffix(1);
    // Each pass takes the text from start up to the next "/" or the end. For "x/./y" the steps are
    // "x", "." and "y", and the "." is refused.
    for (std::size_t start = 0;;) {
        const std::size_t end = dir.find('/', start);
        const std::string_view step = dir.substr(start, end == std::string_view::npos ? end : end - start);
        if (step.empty() || step == "." || step == "..")
            return archiveProblem(STAMPEL_TEXT("stampel::NewName",
                                               "The archive folder must be a folder inside the input file's "
                                               "folder: no empty, \".\" or \"..\" steps."));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<NewNameProblem> CheckNewNameParts(std::string_view preamble, std::string_view extension)
{
    if (auto problem = checkPart(preamble, Part::Preamble))
        return problem;
    return checkPart(extension, Part::Extension);
}

}  // namespace stampel
