#pragma once
// What the whole program shares: the two application-wide values of the
// sessions, and the seams for the clock, the user's locale and the beep.

#include <QLocale>
#include <QString>

#include <functional>
#include <string>

#include "core/datetime.h"

namespace stampel {

struct AppGlobals {
    // True when some session's settings were edited since the last load or save.
    bool SettingsChanged = false;
    // The current settings file, empty when none is named.
    QString CurrentSettingsFile;
};

AppGlobals& globals();

// The clock the timers and timestamps read; tests put a FixedClock in its place.
const Clock& appClock();
void setAppClock(const Clock* clock);  // nullptr restores the system clock

// The user's date and time conventions, read once from the system locale.
const LocaleFormats& appLocale();
void setAppLocale(const LocaleFormats* locale);  // nullptr restores the system's
LocaleFormats localeFormatsFrom(const QLocale& locale);

// The timestamp text that begins a history entry, for the current time.
std::string nowTimestamp();

// The default beep; tests count beeps instead.
void beep();
void setBeepHook(std::function<void()> hook);

inline QString toQ(const std::string& s) { return QString::fromStdString(s); }
inline std::string fromQ(const QString& s) { return s.toStdString(); }

// Twips, the unit of stored window positions: 15 to a logical pixel.
inline constexpr int kTwipsPerPixel = 15;

}  // namespace stampel
