#pragma once
// The surroundings the program reads and tests replace: the clock, the
// user's date and time conventions, and the beep.

#include <QLocale>

#include <functional>
#include <string>

#include "core/datetime.h"
#include "core/systemclock.h"

namespace stampel {

// The clock the timers and timestamps read; tests put a FixedClock in its place.
const Clock& appClock();
void setAppClock(const Clock* clock);  // nullptr restores the system clock

// What a session's tick reads: the wall time of appClock(), with the system
// and monotonic clocks that tell a minute that passed from one that was
// slept through or jumped over. Tests put a source of their own in its place.
const TickSource& appTickSource();
void setAppTickSource(const TickSource* source);  // nullptr restores the default

// The user's date and time conventions, read once from the system locale.
const LocaleFormats& appLocale();
void setAppLocale(const LocaleFormats* locale);  // nullptr restores the system's
LocaleFormats localeFormatsFrom(const QLocale& locale);

// The timestamp text that begins a history entry, for the current time.
std::string nowTimestamp();

// The default beep; tests count beeps instead.
void beep();
void setBeepHook(std::function<void()> hook);

}  // namespace stampel
