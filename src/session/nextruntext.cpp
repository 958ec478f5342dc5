/*
 * Turns a SessionPlan and a LastRun into the short texts the views show, each made from a
 * PlanWords pattern by fillIn. nextRunText writes the date with nextRunWhen, then the new name,
 * the catch-up mark and filePreviewNote, and planSummary wraps it or puts the inactive or
 * no-rename words in its place. filePreviewLines spells out the file steps one per line, and
 * missedDatesText shortens long lists of dates.
 */
#include "session/nextruntext.h"

#include <cstddef>

#include "core/paths.h"

namespace stampel {

namespace {

// The pattern with its %1 put in.
std::string fillIn(const std::string& pattern, const std::string& value)
{
    // Only the first %1 is replaced; a pattern without one comes back unchanged, so a translated
    // pattern that drops it still shows its words.
    const std::size_t at = pattern.find("%1");
    if (at == std::string::npos)
        return pattern;
    return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

}  // namespace

const PlanWords& englishPlanWords()
{
    static const PlanWords english;
    return english;
}

std::string shortTimePattern(const std::string& longTime)
{
    // Drops the seconds and the one separator before them, outside quotes.
    std::string out;
    bool quoted = false;
    // Trace "h:mm:ss AP": h, :, m, m are copied; at the first s the second is skipped and the ':'
    // ending out is popped, giving "h:mm", and " AP" follows. A letter or quote just before the
    // seconds stays, and an s inside quotes is kept as text.
    for (std::size_t i = 0; i < longTime.size(); ++i) {
        const char c = longTime[i];
        if (c == '\'')
            quoted = !quoted;
        if (quoted || c != 's') {
            out += c;
            continue;
        }
        while (i + 1 < longTime.size() && longTime[i + 1] == 's')
            ++i;
        if (!out.empty() && out.back() != '\'' &&
            !((out.back() >= 'a' && out.back() <= 'z') || (out.back() >= 'A' && out.back() <= 'Z')))
            out.pop_back();
    }
    return out;
}

std::string nextRunWhen(const LocalDateTime& when, const LocaleFormats& locale)
{
    // The date part is fixed whatever the locale; only the time follows it, without seconds.
    return formatDateTime(when, "ddd d MMM yyyy " + shortTimePattern(locale.longTime), locale);
}

std::string nextRunText(const SessionPlan& plan, const LocaleFormats& locale, const PlanWords& words)
{
    if (!plan.when)
        return {};
    // No name where it would be unsafe: the rename will refuse it.
    std::string text = nextRunWhen(*plan.when, locale);
    if (!plan.newPath.empty())
        text += " \u2192 " + FileNamePart(plan.newPath);
    if (plan.catchUp)
        text += words.catchUp;
    if (const std::string note = filePreviewNote(plan, words); !note.empty())
        text += ", " + note;
    return text;
}

std::string filePreviewNote(const SessionPlan& plan, const PlanWords& words)
{
    const std::size_t n = plan.files.remove.size();
    // Four patterns, by one file or several and by keep mode, where any mode but Delete reads as
    // the Trash: 2 files with Delete give "then 2 old files deleted".
    if (n == 0)
        return {};
    const bool deleted = plan.files.removeTo == KeepMode::Delete;
    const std::string& pattern = n == 1 ? (deleted ? words.oneOldFileDeleted : words.oneOldFileToTrash)
                                        : (deleted ? words.oldFilesDeleted : words.oldFilesToTrash);
    return fillIn(pattern, std::to_string(n));
}

std::vector<std::string> filePreviewLines(const SessionPlan& plan, const PlanWords& words)
{
    std::vector<std::string> lines;
    if (!plan.when)
        return lines;
    const FilePreview& f = plan.files;
    if (!f.makeFolder.empty())
        lines.push_back(fillIn(words.makesFolder, f.makeFolder));
    if (f.copyTruncate)
        lines.push_back(fillIn(words.copiesThenEmpties, openWritersText(f.openBy)));
    if (!f.makeInput.empty())
        lines.push_back(fillIn(words.makesEmptyInput, f.makeInput));
    for (const std::string& path : f.remove)
        lines.push_back(fillIn(f.removeTo == KeepMode::Delete ? words.deletes : words.toTrash, path));
    if (f.waiting > 0)
        lines.push_back(fillIn(f.waiting == 1 ? words.oneMoreOldFileWaits : words.moreOldFilesWait,
                               std::to_string(f.waiting)));
    return lines;
}

std::string planSummary(const SessionPlan& plan, const LocaleFormats& locale, const PlanWords& words)
{
    // Inactive comes first, even when a next time was planned.
    if (!plan.active)
        return words.notActive;
    if (!plan.when)
        return words.noNextRename;
    return fillIn(words.next, nextRunText(plan, locale, words));
}

std::string lastRunWhen(const LastRun& run, const LocaleFormats& locale)
{
    return run.when ? nextRunWhen(*run.when, locale) : std::string();
}

std::string lastRunSummary(const LastRun& run, const LocaleFormats& locale, const PlanWords& words)
{
    if (!run.when)
        return {};
    return fillIn(words.last, lastRunWhen(run, locale) + ", " + run.result);
}

std::string missedDatesText(const std::vector<LocalDate>& dates, const LocalDateTime& now,
                            const LocaleFormats& locale)
{
    const auto one = [&](const LocalDate& d) {
        const LocalDateTime t{d.year, d.month, d.day, 0, 0, 0};
        return formatDateTime(t, d.year == now.year ? "d MMM" : "d MMM yyyy", locale);
    };
    // Of more than five dates, those from index kFirst to the one before the last are dropped for
    // one ellipsis: 7 dates show 0, 1, 2, "…", 6; five or fewer all show.
    constexpr std::size_t kAll = 5;
    constexpr std::size_t kFirst = 3;
    std::string out;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        if (dates.size() > kAll && i >= kFirst && i + 1 < dates.size()) {
            if (i == kFirst)
                out += ", \u2026";
            continue;
        }
        if (!out.empty())
            out += ", ";
        out += one(dates[i]);
    }
    return out;
}

}  // namespace stampel
