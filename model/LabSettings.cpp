/*
 * Reads and writes the lab settings file as key=value text, one setting a line. ReadLabSettings
 * splits the text into lines and gets each line's key and lower-cased value through KeyOf. It
 * parses the three known keys and reports bad values through the caller's callback; when a key
 * appears twice, the later line wins. WriteLabSettings rewrites the old lines in place, so
 * comments, headings and other keys survive a save.
 */
#include "model/LabSettings.h"

#include <cctype>
#include <iterator>
#include <vector>

namespace {

const char* const kShuffleKey = "losowa_kolejnosc";
const char* const kTimeLimitKey = "limit_czasu_minut";
const char* const kShowKeyKey = "pokazuj_poprawne_odpowiedzi";
const char* const kSection = "[Testarion]";

std::string Trimmed(const std::string& text)
{
    // Spaces, tabs and a stray CR count as blank; an all-blank line gives an empty string.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The lines, without their ends; a last line without an end counts.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A text ending in a line end gives no empty last line, because the loop stops when start
    // reaches the size; empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Drops the CR of a CR LF ending so both endings read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The key of a "key=value" line, lower case, or empty for any other line.
std::string KeyOf(const std::string& line, std::string* value = nullptr)
{
    const std::string trimmed = Trimmed(line);
    const size_t equals = trimmed.find('=');
    // Comments, headings, blank lines and lines without '=' have no key, so they never match a
    // known key when reading or writing.
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#' || trimmed[0] == '['
        || equals == std::string::npos)
        return {};
    if (value) {
        std::string rest = trimmed.substr(equals + 1);
        // A comment after the value, as in the example above.
        const size_t comment = rest.find(';');
        if (comment != std::string::npos)
            rest.erase(comment);
        *value = Lower(Trimmed(rest));
    }
    // Key and value are both lower-cased, so a value typed in capitals still matches the accepted
    // words.
    return Lower(Trimmed(trimmed.substr(0, equals)));
}

bool ReadYesNo(const std::string& value, bool& result)
{
    if (value == "tak" || value == "1" || value == "true") {
        result = true;
        return true;
    }
    if (value == "nie" || value == "0" || value == "false") {
        result = false;
        return true;
    }
    // An unrecognised word leaves the result untouched, so the setting keeps what it held before.
    return false;
}

bool ReadMinutes(const std::string& value, int& result)
{
    // Digits only, so signs and spaces are refused; four digits at most keeps std::stoi from
    // overflowing. Example: "0600" reads as 600, while "601" is refused by the cap below.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int minutes = std::stoi(value);
    if (minutes > kLongestTimeLimitMinutes)
        return false;
    result = minutes;
    return true;
}

std::string YesNo(bool value)
{
    return value ? "tak" : "nie";
}

} // namespace

std::string LabSettingsFileName(const std::string& testName)
{
    return testName + " \xE2\x80\x93 ustawienia.ini";
}

TLabSettings ReadLabSettings(const std::string& text,
                             const std::function<void(const std::string&)>& problem)
{
    TLabSettings settings;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string value;
        const std::string key = KeyOf(lines[i], &value);
        // A line with no key or an unknown key counts as understood and is skipped.
        bool understood = true;
        if (key == kShuffleKey)
            understood = ReadYesNo(value, settings.Shuffle);
        else if (key == kShowKeyKey)
            understood = ReadYesNo(value, settings.ShowKey);
        else if (key == kTimeLimitKey)
            understood = ReadMinutes(value, settings.TimeLimitMinutes);
        // The message holds the 1-based line number, the value and the key.
        if (!understood)
            problem("Linia " + std::to_string(i + 1) + ": nieprawid\xC5\x82owa warto\xC5\x9B\xC4\x87 \xE2\x80\x9E"
                    + value + "\xE2\x80\x9D dla \xE2\x80\x9E" + key + "\xE2\x80\x9D.");
    }
    return settings;
}

std::string WriteLabSettings(const std::string& old, const TLabSettings& settings)
{
    const std::pair<const char*, std::string> values[] = {
        {kShuffleKey, YesNo(settings.Shuffle)},
        {kTimeLimitKey, std::to_string(settings.TimeLimitMinutes)},
        {kShowKeyKey, YesNo(settings.ShowKey)},
    };
    std::vector<std::string> lines = Lines(old);
    // A new file starts with the section heading, and the keys are appended below it.
    if (lines.empty())
        lines.push_back(kSection);
    std::vector<bool> written(std::size(values), false);
    // Every line holding a known key is rewritten, duplicates included, which drops any comment
    // that followed its value.
    for (std::string& line : lines) {
        const std::string key = KeyOf(line);
        for (size_t v = 0; v < std::size(values); ++v)
            if (key == values[v].first) {
                line = std::string(values[v].first) + "=" + values[v].second;
                written[v] = true;
            }
    }
    for (size_t v = 0; v < std::size(values); ++v)
        if (!written[v])
            lines.push_back(std::string(values[v].first) + "=" + values[v].second);
    std::string text;
    // Every line, the last one included, ends in CR LF, whatever endings the old text used.
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}
