/*
 * Holds the process-wide replaceable pieces as file-level pointers: each app* getter returns the
 * installed replacement if one is set, otherwise a function-local static default built on first
 * use. The pointers are not owned, so a replacement must outlive its installation. The default
 * tick source still honours a replaced clock for its wall time, and nowTimestamp combines
 * whichever clock and locale are current.
 */
#include "base/seams.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

#include "base/qtstrings.h"

namespace stampel {

namespace {

class QtClock final : public Clock {
public:
    LocalDateTime now() const override
    {
        const QDateTime t = QDateTime::currentDateTime();
        const QDate d = t.date();
        const QTime tm = t.time();
        // Year, month, day, hour, minute and second come from one currentDateTime reading, so date
        // and time belong to the same instant.
        return {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second()};
    }
};

const Clock* g_clock = nullptr;

// The wall time as appClock() gives it, beside the real clocks.
class ClockTickSource final : public TickSource {
public:
    TickStamp stamp() const override
    {
        // One reading of the time zone: the system's wall time, unless a test
        // has put a clock of its own in place.
        TickStamp s = systemTickStamp();
        if (g_clock)
            s.wall = g_clock->now();
        return s;
    }
};

const TickSource* g_tickSource = nullptr;
const LocaleFormats* g_locale = nullptr;
std::function<void()> g_beepHook;

// A short date pattern with a four-digit year, whatever the locale writes.
QString fourDigitYear(QString pattern)
{
    // For example "dd/MM/yy" becomes "dd/MM/yyyy", while "yyyy-MM-dd" is returned unchanged.
    if (pattern.contains(QLatin1String("yyyy")))
        return pattern;
    return pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
}

}  // namespace

const Clock& appClock()
{
    static const QtClock system;
    return g_clock ? *g_clock : system;
}

void setAppClock(const Clock* clock)
{
    g_clock = clock;
}

const TickSource& appTickSource()
{
    static const ClockTickSource source;
    return g_tickSource ? *g_tickSource : source;
}

void setAppTickSource(const TickSource* source)
{
    g_tickSource = source;
}

LocaleFormats localeFormatsFrom(const QLocale& locale)
{
    LocaleFormats f;
    f.shortDate = fromQ(fourDigitYear(locale.dateFormat(QLocale::ShortFormat)));
    QString time = locale.timeFormat(QLocale::LongFormat);
    // In Qt patterns 't' is the time zone; dropping it and trimming turns "h:mm:ss AP t" into
    // "h:mm:ss AP".
    time.remove(QLatin1Char('t'));
    f.longTime = fromQ(time.trimmed());
    f.amText = fromQ(locale.amText());
    f.pmText = fromQ(locale.pmText());
    for (int i = 0; i < 7; ++i) {
        // Index 0 is Sunday and 6 Saturday, so i = 0 asks Qt for day 7.
        const int qtDay = i == 0 ? 7 : i;  // Qt counts Monday as 1, Sunday as 7
        f.dayNames[i] = fromQ(locale.dayName(qtDay, QLocale::LongFormat));
        f.shortDayNames[i] = fromQ(locale.dayName(qtDay, QLocale::ShortFormat));
    }
    for (int i = 0; i < 12; ++i) {
        f.monthNames[i] = fromQ(locale.monthName(i + 1, QLocale::LongFormat));
        f.shortMonthNames[i] = fromQ(locale.monthName(i + 1, QLocale::ShortFormat));
    }
    return f;
}

const LocaleFormats& appLocale()
{
    // Read from the system once per process; a later change of the system locale is not seen.
    static const LocaleFormats system = localeFormatsFrom(QLocale::system());
    return g_locale ? *g_locale : system;
}

void setAppLocale(const LocaleFormats* locale)
{
    g_locale = locale;
}

std::string nowTimestamp()
{
    return formatTimestamp(appClock().now(), appLocale());
}

void beep()
{
    if (g_beepHook)
        g_beepHook();
    else
        QApplication::beep();
}

void setBeepHook(std::function<void()> hook)
{
    // An empty function clears the hook, and beep falls back to QApplication::beep.
    g_beepHook = std::move(hook);
}

}  // namespace stampel
