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

} // namespace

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
    section.keys.try_emplace(AsciiLower(KeyOf(line)), section.lines.size());
    section.lines.push_back(std::move(line));
}

const IniDocument::Section* IniDocument::Find(std::wstring_view section) const
{
    const auto found = index_.find(AsciiLower(IniName(section)));
    return found == index_.end() ? nullptr : &sections_[found->second];
}

const std::wstring* IniDocument::FindKeyLine(const Section& section, std::wstring_view keyName)
{
    return FindLowerKeyLine(section, AsciiLower(IniName(keyName)));
}

const std::wstring* IniDocument::FindLowerKeyLine(const Section& section, const std::wstring& lowerKey)
{
    // The first non-blank line whose key is the name, ignoring case.
    const auto found = section.keys.find(lowerKey);
    return found == section.keys.end() ? nullptr : &section.lines[found->second];
}

std::wstring IniDocument::Read(std::wstring_view section, std::wstring_view key) const
{
    const Section* found = Find(section);
    if (found == nullptr)
        return {};
    const std::wstring* line = FindKeyLine(*found, key);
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
    return found != nullptr && FindKeyLine(*found, key) != nullptr;
}

void IniDocument::Write(std::wstring_view sectionName, std::wstring_view keyName, std::wstring_view value)
{
    const std::wstring section = IniName(sectionName);
    const std::wstring key = IniName(keyName);
    const std::wstring quoted = QuoteIniValue(SanitizeIniText(value));
    std::wstring line;
    line.reserve(key.size() + 1 + quoted.size());
    line.append(key).append(L"=").append(quoted);

    Section* found = const_cast<Section*>(Find(section));
    if (found == nullptr) {
        AddLine(L"[" + section + L"]");
        AddKeyLine(sections_.back(), std::move(line));
        return;
    }
    if (const std::wstring* existing = FindLowerKeyLine(*found, AsciiLower(key))) {
        // The key keeps the spelling it has in the file.
        *const_cast<std::wstring*>(existing) = std::wstring(KeyOf(*existing)) + line.substr(key.size());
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
