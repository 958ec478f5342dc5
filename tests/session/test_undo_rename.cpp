// The rename journal and undoing a rename from it, on real files: the file
// goes back only when it is still the file that was renamed and its old name
// is free, and never replaces anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/filefacts.h"
#include "core/renamejournal.h"
#include "session/undorename.h"

using namespace stampel;
namespace fs = std::filesystem;

namespace {

// kEnglish formats kUndo as "12/16/2026 9:30:00 AM" in the texts the tests expect.
const LocaleFormats kEnglish;
const LocalDateTime kRenamed{2026, 12, 16, 7, 5, 0};
const LocalDateTime kUndo{2026, 12, 16, 9, 30, 0};

class Undo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed and test name give each test its own folder; removing it first clears whatever
        // an interrupted earlier run left there.
        dir_ = fs::temp_directory_path() /
            ("stampel-undo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary, so the file is closed and flushed before the statement ends.
    static void write(const std::string& p, const std::string& content) { std::ofstream(p) << content; }
    static std::string read(const std::string& p)
    {
        // A missing file reads as an empty string rather than failing.
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Renames `from` to `to` as a session would and journals it.
    JournalEntry renamed(const std::string& from, const std::string& to,
                         JournalKind kind = JournalKind::Rename)
    {
        // Renamed first, so fileFacts reads the identity of the file under its new name; the
        // dereference assumes it is there.
        fs::rename(from, to);
        JournalEntry e;
        e.kind = kind;
        e.when = kRenamed;
        e.oldPath = from;
        e.newPath = to;
        e.identity = *fileFacts(to);
        // nullopt means the entry was written to the journal.
        EXPECT_EQ(journal_.add(e), std::nullopt);
        return e;
    }

    UndoOutcome undo(const JournalEntry& e)
    {
        // Always from what the journal holds now.
        const auto held = journal_.find(e.id);
        EXPECT_TRUE(held);
        return undoJournalEntry(journal_, held ? *held : e, kUndo, kEnglish);
    }

    fs::path dir_;
    // Every TEST_F assigns its own journal before use.
    RenameJournal journal_{(fs::temp_directory_path() / "unused").string()};
};

}  // namespace

TEST(RenameJournal, linesKeepAnyPathAndBadLinesAreLeftOut)
{
    JournalEntry e;
    e.id = "2026-12-16T070500-0123456789ab";
    e.kind = JournalKind::Trash;
    e.when = {2026, 12, 16, 7, 5, 9};
    // Tab, backslash, newline and carriage return in the paths must survive the round trip, and
    // the line must hold no newline.
    e.oldPath = "/data/a\tb\\c\nd.log";
    e.newPath = "/home/u/.local/share/Trash/files/a\rb.log";
    e.identity = {64769, 1234567, 42, 1'765'868'700'123'456'789};
    e.undone = LocalDateTime{2026, 12, 17, 8, 0, 1};
    const std::string line = journalLine(e);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(parseJournalLine(line), e);
    e.undone.reset();
    EXPECT_EQ(parseJournalLine(journalLine(e)), e);

    // Each bad line breaks one rule: empty, one field, a missing last field, an unknown kind, a
    // time without seconds, an unknown escape, a negative number.
    for (const char* bad : {"", "x", "id\trename\t2026-12-16 07:05:00\t/a\t/b\t1\t2\t3\t4",
                            "id\tmove\t2026-12-16 07:05:00\t/a\t/b\t1\t2\t3\t4\t",
                            "id\trename\t2026-12-16 07:05\t/a\t/b\t1\t2\t3\t4\t",
                            "id\trename\t2026-12-16 07:05:00\t/a\\q\t/b\t1\t2\t3\t4\t",
                            "id\trename\t2026-12-16 07:05:00\t/a\t/b\t-1\t2\t3\t4\t"})
        EXPECT_FALSE(parseJournalLine(bad)) << bad;
}

TEST_F(Undo, theJournalKeepsTheNewestRenamesOnly)
{
    constexpr std::size_t kKept = 10;
    // Ten kept, fifteen added: the five oldest (ids 0 to 4) drop out, so the first kept is ids[5]
    // and the newest is RPT14.log.
    journal_ = RenameJournal(path("data/Stampel"), kKept);  // made at the first rename
    std::vector<std::string> ids;
    for (std::size_t n = 0; n < kKept + 5; ++n) {
        JournalEntry e;
        e.when = kRenamed;
        e.oldPath = "/data/report.log";
        e.newPath = "/data/RPT" + std::to_string(n) + ".log";
        ASSERT_EQ(journal_.add(e), std::nullopt);
        ids.push_back(e.id);
    }
    std::vector<JournalEntry> entries;
    ASSERT_EQ(journal_.read(entries), std::nullopt);
    ASSERT_EQ(entries.size(), kKept);
    EXPECT_EQ(entries.front().id, ids[5]);
    EXPECT_FALSE(journal_.find(ids[4]));
    EXPECT_EQ(journal_.lastRenameOf("/data/report.log")->newPath,
              "/data/RPT" + std::to_string(kKept + 4) + ".log");
    EXPECT_FALSE(journal_.lastRenameOf("/data/other.log"));
}

TEST_F(Undo, theSameFileGoesBackOnceAndTheSecondUndoSaysItWasDone)
{
    journal_ = RenameJournal(path("journal"));
    write(path("report.log"), "day one");
    const JournalEntry e = renamed(path("report.log"), path("RPT261216.log"));

    UndoOutcome out = undo(e);
    EXPECT_TRUE(out.done());
    EXPECT_EQ(read(path("report.log")), "day one");
    EXPECT_FALSE(fs::exists(path("RPT261216.log")));
    EXPECT_EQ(out.entry.icon, IconInfo);
    EXPECT_EQ(out.entry.text,
              " 12/16/2026 9:30:00 AM : Undone: " + path("RPT261216.log") + " has been renamed back to " +
                  path("report.log"));
    // A done undo records its time on the held entry, which the second undo then reports.
    EXPECT_EQ(journal_.find(e.id)->undone, kUndo);

    out = undo(e);
    EXPECT_EQ(out.refusal, UndoRefusal::AlreadyUndone);
    EXPECT_EQ(out.why.english(), "it was undone already, at 12/16/2026 9:30:00 AM");
    EXPECT_EQ(out.entry.icon, IconError);
    EXPECT_EQ(read(path("report.log")), "day one");
}

TEST_F(Undo, aChangedSizeIsToldButAllowed)
{
    journal_ = RenameJournal(path("journal"));
    write(path("report.log"), "day one");
    const JournalEntry e = renamed(path("report.log"), path("RPT261216.log"));
    std::ofstream(path("RPT261216.log"), std::ios::app) << ", and more";

    const UndoOutcome out = undo(e);
    EXPECT_TRUE(out.done());
    // "day one" is 7 bytes and ", and more" adds 10, giving 17; the undo still goes ahead and the
    // reason is added to the entry in parentheses.
    EXPECT_EQ(out.why.english(), "its size changed from 7 to 17 bytes since the rename");
    EXPECT_NE(out.entry.text.find("(its size changed from 7 to 17 bytes since the rename)"),
              std::string::npos);
    EXPECT_EQ(read(path("report.log")), "day one, and more");
}

TEST_F(Undo, anotherFileUnderTheNewNameOrNoneStaysPut)
{
    journal_ = RenameJournal(path("journal"));
    write(path("report.log"), "day one");
    const JournalEntry e = renamed(path("report.log"), path("RPT261216.log"));
    // Replaced by another file: the same name, another inode.
    write(path("other.log"), "someone else's");
    // Removing and renaming leaves the same name on another file, which the recorded identity
    // tells apart.
    fs::remove(path("RPT261216.log"));
    fs::rename(path("other.log"), path("RPT261216.log"));

    UndoOutcome out = undo(e);
    EXPECT_EQ(out.refusal, UndoRefusal::Replaced);
    EXPECT_EQ(out.why.english(),
              path("RPT261216.log") + " is another file now, not the one that was renamed");
    EXPECT_EQ(out.entry.text,
              " 12/16/2026 9:30:00 AM : Error: the rename of " + path("report.log") + " to " +
                  path("RPT261216.log") + " was not undone: " + out.why.english());
    EXPECT_FALSE(fs::exists(path("report.log")));
    EXPECT_EQ(read(path("RPT261216.log")), "someone else's");

    fs::remove(path("RPT261216.log"));
    out = undo(e);
    EXPECT_EQ(out.refusal, UndoRefusal::Gone);
    EXPECT_EQ(out.why.english(), path("RPT261216.log") + " is no longer there");
    // Neither refusal marks the entry undone, so it can still be tried again.
    EXPECT_FALSE(journal_.find(e.id)->undone);
}

TEST_F(Undo, aNewInputFileUnderTheOldNameIsNeverReplacedAndTheUndoCanBeTriedAgain)
{
    journal_ = RenameJournal(path("journal"));
    write(path("report.log"), "day one");
    const JournalEntry e = renamed(path("report.log"), path("RPT261216.log"));
    write(path("report.log"), "day two, written since");

    UndoOutcome out = undo(e);
    EXPECT_EQ(out.refusal, UndoRefusal::OldNameTaken);
    EXPECT_EQ(out.why.english(),
              path("report.log") + " exists again: a new input file has been written since the rename");
    // The refusal names the folder holding the clash.
    EXPECT_EQ(out.folder, dir_.string());
    EXPECT_EQ(read(path("report.log")), "day two, written since");
    EXPECT_EQ(read(path("RPT261216.log")), "day one");
    EXPECT_FALSE(journal_.find(e.id)->undone);

    // The new file moved away: tried again, the undo goes ahead.
    fs::rename(path("report.log"), path("kept.log"));
    out = undo(e);
    EXPECT_TRUE(out.done());
    EXPECT_EQ(read(path("report.log")), "day one");
}

TEST_F(Undo, aFileMovedToTheTrashComesBackAndItsInfoGoes)
{
    journal_ = RenameJournal(path("journal"));
    fs::create_directories(path("Trash/files"));
    fs::create_directories(path("Trash/info"));
    write(path("RPT261201.log"), "old");
    // The info record must exist beforehand so the test can see the undo remove it.
    write(path("Trash/info/RPT261201.log.trashinfo"), "[Trash Info]\n");
    const JournalEntry e =
        renamed(path("RPT261201.log"), path("Trash/files/RPT261201.log"), JournalKind::Trash);

    // A taken name is refused as for a rename.
    write(path("RPT261201.log"), "a new one");
    EXPECT_EQ(undo(e).refusal, UndoRefusal::OldNameTaken);
    fs::remove(path("RPT261201.log"));

    EXPECT_TRUE(undo(e).done());
    EXPECT_EQ(read(path("RPT261201.log")), "old");
    EXPECT_FALSE(fs::exists(path("Trash/files/RPT261201.log")));
    EXPECT_FALSE(fs::exists(path("Trash/info/RPT261201.log.trashinfo")));
}
