// An INI file held in memory, read and written with the rules of the system's private
// profile functions (so files stay interchangeable with copies that use those), plus two
// repairs: values that would not read back unchanged are quoted, and line breaks and NULs
// in names and values become blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

// The longest value a read returns: a full path.
inline constexpr size_t kIniReadMax = 32767;

// CR, LF and NUL become blanks, so no text can add a line or a section.
std::wstring SanitizeIniText(std::wstring_view text);
// The value as written: inside one pair of quotation marks when it begins or ends with a
// blank or a quotation mark (a read drops surrounding blanks and one pair of quotes).
std::wstring QuoteIniValue(std::wstring_view value);

class IniDocument {
public:
    IniDocument() = default;
    // Parses file text (lines ended by CR LF, LF or CR alone).
    explicit IniDocument(std::wstring_view text);

    // The value, or empty text when the section or key is missing. Names match without
    // regard to case; surrounding blanks and one pair of enclosing quotes are dropped.
    std::wstring Read(std::wstring_view section, std::wstring_view key) const;
    bool HasKey(std::wstring_view section, std::wstring_view key) const;
    bool HasSection(std::wstring_view section) const;
    // Replaces the key in place, adds it at the end of its section, or adds the section
    // at the end of the file.
    void Write(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    // A line written as it is (a file's marker line).
    void AppendLine(std::wstring_view line);

    // The file text, every line ended by CR LF.
    std::wstring Text() const;

private:
    // The first line of each key of a section, found without regard to case. An open table
    // of line numbers with their keys' hashes: a key costs no memory of its own, however
    // many a section holds.
    class KeyIndex {
    public:
        // The first of `lines` whose key is `key`, or -1.
        std::ptrdiff_t Find(const std::vector<std::wstring>& lines, std::wstring_view key) const;
        // Line `at` of `lines`, unless an earlier line has its key.
        void Add(const std::vector<std::wstring>& lines, size_t at);

    private:
        std::ptrdiff_t Find(const std::vector<std::wstring>& lines, std::wstring_view key, uint32_t hash) const;
        static constexpr uint64_t kEmpty = 0;
        std::vector<uint64_t> slots_; // hash << 32 | line + 1; 0 for none
        size_t used_ = 0;
    };
    struct Section {
        std::wstring header;             // the line as read, empty for the lines before any section
        std::vector<std::wstring> lines;  // its key lines and others, as read or written, to the last non-blank one
        std::vector<std::wstring> blanks; // the blank lines after that one
        KeyIndex keys;
    };
    const Section* Find(std::wstring_view section) const;
    static const std::wstring* FindKeyLine(const Section& section, std::wstring_view key);
    static void AddToSection(Section& section, const std::wstring& line);
    static void AddKeyLine(Section& section, std::wstring line);
    void AddLine(const std::wstring& line);

    std::vector<Section> sections_;
    std::unordered_map<std::wstring, size_t> index_; // lower-case name -> first section of that name
};

} // namespace core
