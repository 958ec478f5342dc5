#pragma once
// The set time of a session read strictly, as Activate checks it: what an
// active session holds must mean the time it renames at.

#include <string_view>

namespace stampel {

enum class TimeProblem {
    None,
    NotSet,    // the hour or minute is empty or still its placeholder ("Hour", "Min")
    NotValid,  // some other text that is no hour 1 to 12 or no minute 0 to 59
};

// An hour is a whole number from 1 to 12 ("7", "07"), a minute one from 0 to
// 59 ("5", "05"), blanks around either allowed. "7pm", "19", "+7" and "1.5"
// are none.
TimeProblem CheckSetTime(std::string_view hourText, std::string_view minuteText);

}  // namespace stampel
