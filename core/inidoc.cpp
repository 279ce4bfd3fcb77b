#include "core/inidoc.h"

#include "core/smallservices.h"

namespace core {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The name of a section header line, or false when the line is no header.
bool HeaderName(std::wstring_view line, std::wstring_view& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != L'[')
        return false;
    line.remove_prefix(1);
    const size_t close = line.rfind(L']');
    name = Trim(close == std::wstring_view::npos ? line : line.substr(0, close));
    return true;
}

std::wstring_view KeyOf(std::wstring_view line)
{
    const size_t equals = line.find(L'=');
    return Trim(equals == std::wstring_view::npos ? line : line.substr(0, equals));
}

bool SameKey(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// FNV-1a over the key's characters as AsciiLower writes them.
uint32_t KeyHash(std::wstring_view key)
{
    uint32_t hash = 2166136261u;
    for (wchar_t c : key) {
        hash = (hash ^ static_cast<uint16_t>(AsciiLower(c))) * 16777619u;
        hash = (hash ^ static_cast<uint32_t>(static_cast<uint32_t>(c) >> 16)) * 16777619u;
    }
    return hash;
}

} // namespace

std::ptrdiff_t IniDocument::KeyIndex::Find(const std::vector<std::wstring>& lines, std::wstring_view key) const
{
    return Find(lines, key, KeyHash(key));
}

std::ptrdiff_t IniDocument::KeyIndex::Find(const std::vector<std::wstring>& lines, std::wstring_view key,
                                           uint32_t hash) const
{
    if (slots_.empty())
        return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i] != kEmpty; i = (i + 1) & mask) {
        const size_t line = static_cast<uint32_t>(slots_[i]) - 1;
        if (slots_[i] >> 32 == hash && SameKey(KeyOf(lines[line]), key))
            return static_cast<std::ptrdiff_t>(line);
    }
    return -1;
}

void IniDocument::KeyIndex::Add(const std::vector<std::wstring>& lines, size_t at)
{
    const std::wstring_view key = KeyOf(lines[at]);
    const uint32_t hash = KeyHash(key);
    if (Find(lines, key, hash) >= 0)
        return;
    // At most half full, so a search meets an empty slot soon.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<uint64_t> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : 2 * old.size(), kEmpty);
        const size_t mask = slots_.size() - 1;
        for (uint64_t slot : old) {
            if (slot == kEmpty)
                continue;
            size_t i = static_cast<size_t>(slot >> 32) & mask;
            while (slots_[i] != kEmpty)
                i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i] != kEmpty)
        i = (i + 1) & mask;
    slots_[i] = static_cast<uint64_t>(hash) << 32 | (static_cast<uint64_t>(at) + 1);
    ++used_;
}

std::wstring SanitizeIniText(std::wstring_view text)
{
    std::wstring clean(text);
    for (wchar_t& c : clean)
        if (c == L'\r' || c == L'\n' || c == L'\0')
            c = L' ';
    return clean;
}

namespace {
// A section or key name as it is written and as it is looked up: line breaks and NULs
// blanked, then surrounding blanks dropped, so a name reads back under the name it was
// written with.
std::wstring IniName(std::wstring_view name)
{
    const auto blank = [](wchar_t c) { return IsBlank(c) || c == L'\r' || c == L'\n' || c == L'\0'; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    return SanitizeIniText(name);
}
} // namespace

std::wstring QuoteIniValue(std::wstring_view value)
{
    if (value.empty())
        return {};
    auto needsQuotes = [](wchar_t c) { return IsBlank(c) || c == L'"' || c == L'\''; };
    if (needsQuotes(value.front()) || needsQuotes(value.back()))
        return L"\"" + std::wstring(value) + L"\"";
    return std::wstring(value);
}

IniDocument::IniDocument(std::wstring_view text)
{
    // A line ends at CR LF, LF or CR alone (files edited or copied by other tools).
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of(L"\r\n", at);
        if (end == std::wstring_view::npos) {
            AddLine(std::wstring(text.substr(at)));
            break;
        }
        AddLine(std::wstring(text.substr(at, end - at)));
        at = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
    }
}

void IniDocument::AddLine(const std::wstring& line)
{
    std::wstring_view name;
    if (HeaderName(line, name)) {
        index_.try_emplace(AsciiLower(name), sections_.size());
        sections_.push_back({line, {}});
        return;
    }
    if (sections_.empty()) // lines before the first section
        sections_.push_back({});
    AddToSection(sections_.back(), line);
}

// A line read from the file: blank lines wait until a non-blank one follows them.
void IniDocument::AddToSection(Section& section, const std::wstring& line)
{
    if (Trim(line).empty()) {
        section.blanks.push_back(line);
        return;
    }
    for (std::wstring& blank : section.blanks)
        section.lines.push_back(std::move(blank));
    section.blanks.clear();
    AddKeyLine(section, line);
}

// A non-blank line after the section's last non-blank one (its blank lines stay after it).
void IniDocument::AddKeyLine(Section& section, std::wstring line)
{
    section.lines.push_back(std::move(line));
    section.keys.Add(section.lines, section.lines.size() - 1);
}

const IniDocument::Section* IniDocument::Find(std::wstring_view section) const
{
    const auto found = index_.find(AsciiLower(IniName(section)));
    return found == index_.end() ? nullptr : &sections_[found->second];
}

// The first non-blank line whose key is the name, ignoring case.
const std::wstring* IniDocument::FindKeyLine(const Section& section, std::wstring_view key)
{
    const std::ptrdiff_t found = section.keys.Find(section.lines, key);
    return found < 0 ? nullptr : &section.lines[static_cast<size_t>(found)];
}

std::wstring IniDocument::Read(std::wstring_view section, std::wstring_view key) const
{
    const Section* found = Find(section);
    if (found == nullptr)
        return {};
    const std::wstring* line = FindKeyLine(*found, IniName(key));
    if (line == nullptr)
        return {};
    const size_t equals = line->find(L'=');
    if (equals == std::wstring::npos)
        return {};
    std::wstring_view value = Trim(std::wstring_view(*line).substr(equals + 1));
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::wstring(value.substr(0, kIniReadMax));
}

bool IniDocument::HasSection(std::wstring_view section) const { return Find(section) != nullptr; }

bool IniDocument::HasKey(std::wstring_view section, std::wstring_view key) const
{
    const Section* found = Find(section);
    return found != nullptr && FindKeyLine(*found, IniName(key)) != nullptr;
}

void IniDocument::Write(std::wstring_view sectionName, std::wstring_view keyName, std::wstring_view value)
{
    const std::wstring section = IniName(sectionName);
    // The line is made once: the key, "=" and the value.
    std::wstring line = IniName(keyName);
    const size_t keyLength = line.size();
    line.append(L"=").append(QuoteIniValue(SanitizeIniText(value)));
    const std::wstring_view key = std::wstring_view(line).substr(0, keyLength);

    Section* found = const_cast<Section*>(Find(section));
    if (found == nullptr) {
        AddLine(L"[" + section + L"]");
        AddKeyLine(sections_.back(), std::move(line));
        return;
    }
    if (const std::wstring* existing = FindKeyLine(*found, key)) {
        // The key keeps the spelling it has in the file.
        *const_cast<std::wstring*>(existing) = std::wstring(KeyOf(*existing)) + line.substr(keyLength);
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay.
    AddKeyLine(*found, std::move(line));
}

void IniDocument::AppendLine(std::wstring_view line) { AddLine(std::wstring(line)); }

std::wstring IniDocument::Text() const
{
    std::wstring text;
    for (const Section& section : sections_) {
        if (!section.header.empty())
            text += section.header + L"\r\n";
        for (const std::wstring& line : section.lines)
            text += line + L"\r\n";
        for (const std::wstring& line : section.blanks)
            text += line + L"\r\n";
    }
    return text;
}

} // namespace core
