/*
 * Keeps a session's values together with what is worked out from them, and works that out again
 * only when the values change. It also gives the day's remaining removals and the new path, which
 * goes beside the input file or into the archive folder.
 */
#include "session/sessionmodel.h"

#include <algorithm>

#include "core/paths.h"

namespace stampel {

std::string_view frequencyText(int frequency)
{
    // Any position outside the list, -1 included, gives an empty text.
    if (frequency < 0 || static_cast<std::size_t>(frequency) >= kFrequencyTexts.size())
        return {};
    return kFrequencyTexts[static_cast<std::size_t>(frequency)];
}

bool SessionModel::setValues(const SessionValues& values)
{
    // Equal values return false and are not parsed again.
    if (values == values_)
        return false;
    values_ = values;
    parse();
    return true;
}

void SessionModel::parse()
{
    time_ = parseSetTime(values_.hourText, values_.minuteText, values_.amPmText);
    nameProblem_ = CheckNewNameParts(values_.preamble, values_.extension);
    // The archive folder is checked only when the preamble and extension are fine, so only one
    // problem is kept.
    if (!nameProblem_)
        nameProblem_ = CheckArchiveDir(values_.tidy.archiveDir);
}

int SessionModel::removalAllowance(const LocalDate& date) const
{
    // The count applies only on its own date, and a count above the limit gives 0 rather than a
    // negative number.
    return removedOn.date == date ? std::max(0, kRemovalsPerDay - removedOn.count) : kRemovalsPerDay;
}

std::string newPathFor(const SessionModel& session, const LocalDate& date, int counter)
{
    const SessionValues& v = session.values();
    // With no archive folder, the name is made beside the input file.
    if (v.tidy.archiveDir.empty())
        return buildDatedName(v.inputFile, v.preamble, v.extension, date, v.dateFormat, counter);
    // In the archive folder: the name as it would be made beside a file there.
    const std::string inArchive =
        pathInFolder(datedFolder(v.inputFile, v.tidy.archiveDir), FileNamePart(v.inputFile));
    return buildDatedName(inArchive, v.preamble, v.extension, date, v.dateFormat, counter);
}

}  // namespace stampel
