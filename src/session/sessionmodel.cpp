#include "session/sessionmodel.h"

namespace stampel {

std::string_view frequencyText(int frequency)
{
    if (frequency < 0 || static_cast<std::size_t>(frequency) >= kFrequencyTexts.size())
        return {};
    return kFrequencyTexts[static_cast<std::size_t>(frequency)];
}

bool SessionModel::setValues(const SessionValues& values)
{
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
}

std::string newPathFor(const SessionModel& session, const LocalDate& date, int counter)
{
    const SessionValues& v = session.values();
    return buildDatedName(v.inputFile, v.preamble, v.extension, date, v.dateFormat, counter);
}

}  // namespace stampel
