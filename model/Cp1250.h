// The Windows-1250 code page the test files are written in, and its
// conversion to and from UTF-8 for the formats of other programs.
#pragma once

#include <string>
#include <vector>

// The Unicode character of a Windows-1250 byte. The five bytes the code page
// leaves undefined map to the C1 code points of the same value, so that any
// byte read from a file survives a trip through Unicode unchanged.
char16_t Cp1250ToUnicode(unsigned char byte);
// The Windows-1250 byte of a Unicode character; 0 when the code page has
// none (U+0000 itself is no text either).
unsigned char UnicodeToCp1250(char32_t character);

// Windows-1250 bytes as UTF-8; line breaks are left as they are.
std::string Cp1250ToUtf8(const std::string& bytes);
// The Windows-1250 text standing for a typographic character the code page
// lacks ("<=" for "≤", "-" for the minus sign), or nullptr when the
// character is in the code page or has no such form.
const char* Cp1250LookAlike(char32_t character);
// Appends the Windows-1250 form of a Unicode character: its byte, else its
// look-alike, else "?".
void AppendCp1250(std::string& bytes, char32_t character);

// UTF-8 as Windows-1250 bytes; line breaks are left as they are. A character
// the code page lacks is written as its look-alike; one without, and every
// byte that is no valid UTF-8, becomes "?".
std::string Utf8ToCp1250(const std::string& utf8);

// What writing a UTF-8 text in Windows-1250 changes, each character once, in
// the order of first appearance; all of it UTF-8.
struct TCp1250Change
{
    std::string Character;
    std::string WrittenAs;  // its look-alike, or "?"
};
std::vector<TCp1250Change> Cp1250ChangesOf(const std::string& utf8);
// Appends the UTF-8 bytes of a Unicode character (at most U+10FFFF).
void AppendUtf8(std::string& utf8, char32_t character);
// True when the bytes are valid UTF-8 throughout.
bool IsValidUtf8(const std::string& bytes);
