/*
 * Converts between Windows-1250 bytes and Unicode. Decoding reads a fixed table for bytes from
 * 0x80 up, and encoding uses a reverse table for the whole Basic Multilingual Plane, built on
 * first use. Characters the code page lacks fall back to a sorted look-alike table, then to "?".
 * NextUtf8 is the one UTF-8 decoder behind conversion to Windows-1250, validation and the list of
 * changed characters, and AppendUtf8 is the one encoder.
 */
#include "Cp1250.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_set>
#include <cstddef>
#include <cstdint>

namespace {

// Unicode of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Typographic characters the code page lacks, and the text that stands for
// them. Only forms a reader takes for the same thing: what has none stays "?".
struct TLookAlike
{
    char32_t Character;
    const char* Text;  // ASCII, or Windows-1250 bytes
};
constexpr TLookAlike kLookAlikes[] = {
    {0x00B2, "^2"},   {0x00B3, "^3"},   {0x00B9, "^1"},   {0x00BC, "1/4"},  {0x00BD, "1/2"},
    {0x00BE, "3/4"},  {0x02BC, "'"},    {0x03C0, "pi"},   {0x2002, " "},    {0x2003, " "},
    {0x2007, " "},    {0x2009, " "},    {0x200A, " "},    {0x2010, "-"},    {0x2011, "-"},
    {0x2012, "\x96"}, {0x2015, "\x97"}, {0x201B, "'"},    {0x201F, "\""},   {0x202F, " "},
    {0x2032, "'"},    {0x2033, "\""},   {0x2043, "-"},    {0x2044, "/"},    {0x2070, "^0"},
    {0x2074, "^4"},   {0x2075, "^5"},   {0x2076, "^6"},   {0x2077, "^7"},   {0x2078, "^8"},
    {0x2079, "^9"},   {0x2080, "0"},    {0x2081, "1"},    {0x2082, "2"},    {0x2083, "3"},
    {0x2084, "4"},    {0x2085, "5"},    {0x2086, "6"},    {0x2087, "7"},    {0x2088, "8"},
    {0x2089, "9"},    {0x2190, "<-"},   {0x2192, "->"},   {0x2194, "<->"},  {0x21D2, "=>"},
    {0x21D4, "<=>"},  {0x2212, "-"},    {0x2215, "/"},    {0x2217, "*"},    {0x2219, "\xB7"},
    {0x221A, "sqrt"}, {0x2248, "~"},    {0x2260, "!="},   {0x2264, "<="},   {0x2265, ">="},
    {0x22C5, "\xB7"},
};

constexpr bool Ascending(const TLookAlike* from, const TLookAlike* to)
{
    // Requires strictly ascending entries, so a duplicated character also fails the static_assert
    // below.
    for (const TLookAlike* at = from; at + 1 < to; ++at) {
        if (at->Character >= (at + 1)->Character)
            return false;
    }
    return true;
}
// Looked up by binary search.
static_assert(Ascending(std::begin(kLookAlikes), std::end(kLookAlikes)));

// Byte of every character of the Basic Multilingual Plane; 0 where the
// code page has none.
const std::array<unsigned char, 0x10000>& EncodeTable()
{
    // Built once on first use. Index 0 stays 0, which UnicodeToCp1250 reports as no byte.
    static const auto table = [] {
        std::array<unsigned char, 0x10000> t{};
        for (unsigned c = 1; c < 0x80; ++c)
            t[c] = static_cast<unsigned char>(c);
        // Reverses the decoding table, so each character reached from a byte maps back to that
        // byte.
        for (unsigned i = 0; i < kHighHalf.size(); ++i)
            t[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
        return t;
    }();
    return table;
}

// The character of the UTF-8 sequence at `at`, advancing past it; an invalid
// sequence (overlong, surrogate, beyond U+10FFFF, cut short) yields
// 0xFFFFFFFF and advances by one byte.
char32_t NextUtf8(const std::string& bytes, std::size_t& at)
{
    constexpr char32_t kInvalid = 0xFFFFFFFF;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // The position moves past the lead byte before any check, which is how an invalid sequence
    // advances by exactly one byte.
    ++at;
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t c = 0;
    // Leads C0 and C1 could only start overlong forms, and leads above F4 reach past U+10FFFF.
    // Both fall to invalid, as do stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        c = lead & 0x07;
    } else {
        return kInvalid;
    }
    // A sequence cut short by the end of the text is refused before any continuation byte is read.
    if (bytes.size() - at < static_cast<std::size_t>(length))
        return kInvalid;
    for (int k = 0; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return kInvalid;
        c = (c << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Example: C3 A9 gives 0xE9. E0 80 80 decodes to 0, which is below the smallest three-byte
    // value 0x800, so it is rejected as overlong.
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kInvalid;
    // Only a complete, valid sequence moves at past its continuation bytes.
    at += static_cast<std::size_t>(length);
    return c;
}

} // namespace

char16_t Cp1250ToUnicode(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80];
}

unsigned char UnicodeToCp1250(char32_t character)
{
    // Anything outside the Basic Multilingual Plane has no byte, including the invalid marker
    // 0xFFFFFFFF.
    return character < 0x10000 ? EncodeTable()[character] : 0;
}

std::string Cp1250ToUtf8(const std::string& bytes)
{
    std::string utf8;
    // Each byte becomes one character of one to three UTF-8 bytes. The extra eighth only sets the
    // starting capacity.
    utf8.reserve(bytes.size() + bytes.size() / 8);
    for (const char b : bytes)
        AppendUtf8(utf8, Cp1250ToUnicode(static_cast<unsigned char>(b)));
    return utf8;
}

const char* Cp1250LookAlike(char32_t character)
{
    // The table is short and sorted.
    const auto* end = std::end(kLookAlikes);
    // Binary search over the table the static_assert keeps sorted; only an exact match is
    // returned.
    const auto* found = std::lower_bound(std::begin(kLookAlikes), end, character,
                                         [](const TLookAlike& entry, char32_t c) { return entry.Character < c; });
    return found != end && found->Character == character ? found->Text : nullptr;
}

void AppendCp1250(std::string& bytes, char32_t character)
{
    // U+0000 yields byte 0, which counts as no byte. Having no look-alike, it is written as "?",
    // like the invalid marker.
    if (const unsigned char b = UnicodeToCp1250(character)) {
        bytes += static_cast<char>(b);
    } else if (const char* lookAlike = Cp1250LookAlike(character)) {
        bytes += lookAlike;
    } else {
        bytes += '?';
    }
}

std::string Utf8ToCp1250(const std::string& utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    // Each step decodes one character or skips one bad byte, so the loop always advances.
    for (std::size_t at = 0; at < utf8.size();)
        AppendCp1250(bytes, NextUtf8(utf8, at));
    return bytes;
}

std::vector<TCp1250Change> Cp1250ChangesOf(const std::string& utf8)
{
    std::vector<TCp1250Change> changes;
    // A text of many different characters is still read in one pass.
    std::unordered_set<char32_t> seen;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t from = at;
        const char32_t c = NextUtf8(utf8, at);
        // Characters the code page holds, and ones already listed, are skipped. All invalid bytes
        // share the marker, so they are listed only once.
        if (UnicodeToCp1250(c) || !seen.insert(c).second)
            continue;
        // A byte that is no UTF-8 is shown as the replacement character.
        std::string character;
        if (c == 0xFFFFFFFF)
            AppendUtf8(character, 0xFFFD);
        else
            character = utf8.substr(from, at - from);
        const char* lookAlike = c == 0xFFFFFFFF ? nullptr : Cp1250LookAlike(c);
        // Some look-alikes are Windows-1250 bytes rather than ASCII, so they are converted to keep
        // WrittenAs in UTF-8.
        changes.push_back({character, lookAlike ? Cp1250ToUtf8(lookAlike) : std::string("?")});
    }
    return changes;
}

void AppendUtf8(std::string& utf8, char32_t character)
{
    const auto c = static_cast<uint32_t>(character);
    // Example: U+2264 is at least 0x800 and below 0x10000, so it becomes the three bytes E2 89 A4.
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(const std::string& bytes)
{
    // Stops at the first invalid sequence; an empty text counts as valid.
    for (std::size_t at = 0; at < bytes.size();) {
        if (NextUtf8(bytes, at) == 0xFFFFFFFF)
            return false;
    }
    return true;
}
