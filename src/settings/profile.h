#pragma once
// An INI text file held in memory the way the Windows private-profile functions
// treat one: sections in square brackets, "key=value" lines under them, names
// matched without regard to ASCII case. Reading and writing keep every other
// line, comments and junk included, exactly where it was.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace stampel {

// No settings file comes near this size: a session takes about 160 bytes, and
// 32,766 sessions are all a file can count. A larger file is refused unread.
inline constexpr std::size_t kMaxProfileFileBytes = std::size_t{64} << 20;

class ProfileDocument {
public:
    // How the file's text is stored. Windows editors write UTF-16 ("Unicode")
    // with a byte-order mark; a file is written back the way it was read.
    enum class Encoding { Utf8, Utf16LE, Utf16BE };

    // Parses a file's bytes. Lines end at CR LF, LF or a CR alone, as Windows
    // reads them. UTF-16 with a byte-order mark (either byte order) is read as
    // such; otherwise UTF-8 (a UTF-8 BOM is dropped), and bytes that are not
    // valid UTF-8 are read as Windows-1252 and converted to UTF-8.
    static ProfileDocument fromBytes(std::string_view bytes);

    // The whole file, every line ended by CR LF: UTF-8, or UTF-16 with its
    // byte-order mark when it was read so.
    std::string toBytes() const;

    Encoding encoding() const { return encoding_; }

    // The value as read: up to its first NUL character (where the Windows
    // functions end it), blanks at both ends dropped, then one pair of enclosing
    // single or double quotes dropped. nullopt when the section or key is missing.
    // Section and key names match without regard to ASCII case.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Whether a section of that name is in the file (matched without regard to case).
    bool hasSection(std::string_view name) const;

    // The names of the file's sections, in file order; a name written twice
    // comes twice. Valid while the document is not changed.
    std::vector<std::string_view> sectionNames() const;

    // Text key: value() or def, cut to at most 199 characters (UTF-8 code points;
    // a character is never split).
    std::string getText(std::string_view section, std::string_view key, std::string_view def) const;

    // Integer key: optional leading '-', then decimal digits up to the first
    // non-digit; no digits reads as 0; missing gives def. Values far outside the
    // 16-bit range saturate; callers check the range they need.
    long long getInt(std::string_view section, std::string_view key, long long def) const;

    // Replaces the key's value in place when the key exists in its section;
    // otherwise adds the key after the last key line of its section (before any
    // blank lines that end it), adding the section at the end of the file when
    // needed. Nothing else changes, moves or goes away. Line breaks inside the
    // names or the value become blanks, so one call never writes more than one
    // line; a value is written up to its first NUL, as that is all it reads back as.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

private:
    // Finds items by name without regard to ASCII case: an open-addressing table
    // of name hashes and item numbers, the names themselves staying with the items
    // (nameOf(item) gives an item's name).
    class NameIndex {
    public:
        template <class NameOf>
        std::size_t find(std::string_view name, const NameOf& nameOf) const;  // npos when missing
        template <class NameOf>
        void add(std::size_t item, const NameOf& nameOf);  // the name must not be there yet
        bool empty() const { return count_ == 0; }

    private:
        struct Slot {
            std::size_t hash = 0;
            std::size_t item = static_cast<std::size_t>(-1);  // -1: empty
        };
        std::vector<Slot> slots_;  // a power of two long, at most half full
        std::size_t count_ = 0;
    };

    struct Section {
        // Where a key is: its line, and its name within that line.
        struct Key {
            std::size_t line;
            std::size_t nameStart;
            std::size_t nameLength;
        };

        std::string header;  // its own "[name]" line, as read or written
        std::size_t nameStart = 0;
        std::size_t nameLength = 0;
        std::vector<std::string> lines;  // every line after it, up to the next section line
        std::vector<Key> keys;  // the first line of each key name, in file order
        // Made only once a section has many keys: a few are found faster one by one.
        NameIndex manyKeys;
        std::size_t insertAt = 0;  // just after its last key line (0: right after the header)

        std::string_view name() const { return std::string_view(header).substr(nameStart, nameLength); }
        std::string_view keyName(std::size_t k) const
        {
            return std::string_view(lines[keys[k].line]).substr(keys[k].nameStart, keys[k].nameLength);
        }
        // The index in lines of the key's line, or npos.
        std::size_t find(std::string_view key) const;
        // Notes a key line unless its name is there already.
        void addKey(std::size_t line, std::size_t nameStart, std::size_t nameLength);
    };

    // The index in sections_ of the first section of that name, or npos.
    std::size_t findSection(std::string_view name) const;
    // Adds a section line at the end; the first section of a name stays the one found.
    Section& addSection(std::string header, std::size_t nameStart, std::size_t nameLength);
    const std::string* findKeyLine(std::string_view section, std::string_view key) const;

    Encoding encoding_ = Encoding::Utf8;
    std::vector<std::string> leading_;  // lines before the first section: in no section
    std::vector<Section> sections_;  // in file order
    NameIndex sectionIndex_;
};

// Reads a whole file. A missing file gives an empty document and no error; any
// other failure gives an Error: one that is not a regular file is 75, one
// larger than kMaxProfileFileBytes is 7, both found before reading.
std::optional<Error> readProfileFile(const std::string& path, ProfileDocument& out);

// Writes the whole document with writeFileAtomically: the file on disk is
// always either the old or the new content.
std::optional<Error> writeProfileFile(const std::string& path, const ProfileDocument& doc);

}  // namespace stampel
