// How the runner gives one test in a computer lab: the settings the teacher
// sets in the editor, kept in a small file beside the test so that they
// travel with it when its folder is copied to other computers. The test
// file itself does not change.
//
// The file, "<test name> – ustawienia.ini", is UTF-8 text, one "key=value"
// a line (CR LF or LF), lines starting with ";" or "#" being comments and
// "[…]" a section heading, both ignored:
//
//   [Testarion]
//   losowa_kolejnosc=tak          ; each student's own order of questions and answers
//   limit_czasu_minut=20          ; 0: no time limit
//   pokazuj_poprawne_odpowiedzi=nie
//
// A key missing keeps its default; an unknown key is kept, untouched, when
// the file is written again.
#pragma once

#include <functional>
#include <string>

struct TLabSettings
{
    bool Shuffle = false;
    int TimeLimitMinutes = 0;  // 0: none
    bool ShowKey = false;      // whether the result screen shows the right answers

    bool operator==(const TLabSettings& other) const
    {
        return Shuffle == other.Shuffle && TimeLimitMinutes == other.TimeLimitMinutes
               && ShowKey == other.ShowKey;
    }
};

constexpr int kLongestTimeLimitMinutes = 600;

// "<test name> – ustawienia.ini" (UTF-8).
std::string LabSettingsFileName(const std::string& testName);

// The settings the text holds, defaults for what it does not. A line that
// cannot be understood (a value out of range, "tak" mistyped) is reported
// through `problem`, in Polish with its line number, and its key keeps the
// default.
TLabSettings ReadLabSettings(const std::string& text,
                             const std::function<void(const std::string&)>& problem);
// The text of a settings file holding `settings`, made from the file's
// current text `old` (empty for a new file): the known keys get their new
// values in place, missing ones are added, every other line stays as it was.
std::string WriteLabSettings(const std::string& old, const TLabSettings& settings);
