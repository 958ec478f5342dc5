#pragma once
// The settings file (*.stj): every open session in one INI file. Section
// "Stampel" holds NumSessions and WindowState; section "Session<k>" holds the
// keys of session window k: the eight it has always had, then CatchUp,
// LastRename, DateFormat and OnCollision, which a file may lack (it then
// reads as it always did). The writer and the reader work on the whole
// file at once; the windows come in through SettingsLoadTarget.

#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"
#include "session/tidy.h"

namespace stampel {

class ProfileDocument;

// One session window's settings as stored, with the control each comes from.
struct SessionSettings {
    std::string inputFile;  // InputFile      (Text1.Text)
    std::string fileExtension;  // FileExtension  (Text2.Text)
    std::string preamble;  // Preamble       (txtPreAmble.Text)
    int hour = -1;  // Hour           (cboHour.ListIndex, -1 none)
    std::string min = "Min";  // Min            (cboMin.Text)
    int amPm = 0;  // AmPm           (cboAmPm.ListIndex)
    int frequency = 0;  // Frequency      (Combo1.ListIndex)
    bool active = false;  // AutoActivate   1 / 0
    bool catchUp = false;  // CatchUp        1 / 0: catch up a rename missed earlier the same day
    LocalDate lastRename;  // LastRename     YYYY-MM-DD of the last rename attempt; null for none
    int dateFormat = 0;  // DateFormat     0 YYMMDD, 1 YYYYMMDD, 2 YYYY-MM-DD
    int onCollision = 0;  // OnCollision    0 fail when the name is taken, 1 add a counter
    // KeepCount, KeepDays, KeepMode, ArchiveDir, CreateArchiveDir, CreateNew,
    // WhenOpen (the Tidy dialog's choices; see TidyValues). Each is written
    // only when it differs from its default or the section holds it already,
    // so a file without them is saved back as it was.
    TidyValues tidy;
    // The last rename attempt; written only when there is one, or the
    // section has the keys already, so a file without them stays as it was.
    std::optional<LocalDateTime> lastRun;  // LastRun     "YYYY-MM-DD HH:MM"; none when empty
    std::string lastResult;  // LastResult  "renamed to ...", "failed: ...", "skipped: ..."
};

// A text value as the writer stores it: in one more pair of double quotes
// when the reader would otherwise lose blanks or quotes at its ends, a line
// break as a blank.
std::string storedSettingsText(std::string text);

// Writes NumSessions, WindowState and sections Session1..n (keys InputFile,
// FileExtension, Preamble, Hour, Min, AmPm, Frequency, AutoActivate, CatchUp,
// LastRename, DateFormat, OnCollision, LastRun, LastResult, in that order;
// LastRename empty for none; LastRun and LastResult only for a session with a
// last run, or a section that holds them already) into the file, in one read-modify-write of the whole file. Sections
// numbered above n and anything else the file holds stay as they are. The file
// on disk is always either the old or the new content. Returns the failure, if any.
std::optional<Error> saveSettingsFile(const std::string& path, int windowState,
                                      const std::vector<SessionSettings>& sessions);

// The same keys written into a document held in memory; saveSettingsFile is
// this between reading and writing the file.
void saveSettingsDocument(ProfileDocument& doc, int windowState,
                          const std::vector<SessionSettings>& sessions);

// What the reader fills: the main window and its session windows.
class SettingsLoadTarget {
public:
    virtual ~SettingsLoadTarget() = default;
    // Asked before each session is read: true ends the load there (the
    // program answers true once it is told to end).
    virtual bool stopRequested() { return false; }
    virtual void closeAllSessions() = 0;  // close every session window, newest first
    virtual void setWindowState(int state) = 0;  // 0 normal, 1 minimised, 2 maximised
    virtual void openSession() = 0;  // NewSessionWindow: the new window is the one the setters fill
    virtual void setInputFile(const std::string& v) = 0;
    virtual void setFileExtension(const std::string& v) = 0;
    virtual void setPreamble(const std::string& v) = 0;
    virtual void setHourIndex(int index) = 0;  // -1..11
    virtual void setMin(const std::string& v) = 0;
    virtual void setAmPmIndex(int index) = 0;  // -1..1
    virtual void setFrequencyIndex(int index) = 0;  // -1..9
    // The keys a file may lack; each gets its default when it does.
    virtual void setCatchUp(bool) {}
    virtual void setLastRename(const LocalDate&) {}  // null: none
    virtual void setDateFormat(int) {}  // 0..2
    virtual void setOnCollision(int) {}  // 0..1
    virtual void setTidy(const TidyValues&) {}  // the seven keys after OnCollision
    virtual void setLastRun(const std::optional<LocalDateTime>&, const std::string& /*result*/) {}
};

// What a load did besides its calls on the target, for the caller to report.
struct SettingsLoadResult {
    // Sessions counted by NumSessions that the file does not hold and that were
    // not opened as empty windows (see loadSettingsFile).
    int skippedSessions = 0;
    // The target asked to stop: the sessions after the last one opened were not read.
    bool stopped = false;
};

// Up to this many sessions that NumSessions counts but the file does not hold
// still open as empty windows, as they always have; beyond it none of them does.
inline constexpr int kMaxEmptySessions = 100;

// Closes every session window, then reads the file once and opens its
// sessions, setting each window's controls in the order of the keys. A file
// with NumSessions 0, or a missing file, opens one empty session window.
// When NumSessions counts more than kMaxEmptySessions sessions that the file
// has no section for, only the sessions it holds open, in their order (one
// empty window when it holds none), and `result` tells how many were skipped.
// The target's stopRequested() is asked before each session.
// autoActivateFlags is resized to n + 2 zeros for n >= 1 sessions and slot k
// set to 1 for each session k stored with AutoActivate 1; it is untouched for
// n <= 0; a session's slot is set only once all its keys were read. Returns
// the first failure; everything done before it stays done:
//   6 Overflow                an integer key outside -32768..32767, when it is read
//   9 Subscript out of range  NumSessions below -1 or equal to 32767
//   380 Invalid property value  WindowState not 0, 1 or 2; Hour, AmPm or
//                             Frequency neither -1 nor a position of its list;
//                             CatchUp not 0 or 1, DateFormat not 0..2,
//                             OnCollision not 0 or 1; KeepCount or
//                             KeepDays not 0..32767; KeepMode,
//                             CreateArchiveDir, CreateNew or WhenOpen
//                             not 0 or 1
// A LastRename that is no date in the form YYYY-MM-DD reads as none; so does
// a LastRun that is not "YYYY-MM-DD HH:MM" (its LastResult with it).
// A file whose sessions the reader could not all take fails before any window
// opens, so that nothing can be saved over them:
//   9 Subscript out of range  session sections, but no NumSessions
//   13 Type mismatch          session sections, and a NumSessions that is not
//                             a plain whole number ("abc", "+2", "2x", empty)
// A file that cannot be read (other than a missing one) is a failure too: 75
// for one that is not a regular file, 7 for one far too large.
std::optional<Error> loadSettingsFile(const std::string& path, SettingsLoadTarget& target,
                                      std::vector<int>& autoActivateFlags,
                                      SettingsLoadResult* result = nullptr);

// What loadSettingsFile does once the windows are closed and the file is read:
// the same calls on target, flags and failures, from a document in memory.
std::optional<Error> loadSettingsDocument(const ProfileDocument& doc, SettingsLoadTarget& target,
                                          std::vector<int>& autoActivateFlags,
                                          SettingsLoadResult* result = nullptr);

// "default.stj" in programDir, with `separator` put between only when programDir
// does not already end in it ("C:\" gives "C:\default.stj"). An empty programDir
// gives "default.stj" alone.
std::string defaultSettingsPath(const std::string& programDir, char separator);

}  // namespace stampel
