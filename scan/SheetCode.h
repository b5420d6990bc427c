// The text of the code printed on every page of an answer sheet, and the
// fingerprint that ties a sheet to its test. Only characters of the QR
// code's alphanumeric mode are used, so that the code stays small.
#pragma once

#include "model/Baza.h"
#include "scan/SheetLayout.h"

#include <string>

// Sixteen hexadecimal digits that change when anything that matters for
// grading changes: the title, the questions, their answers and scores.
// A typo mended in a question's text after printing does not matter and
// does not change it.
std::string SheetFingerprint(const TTest& test);

std::string EncodeSheetCode(const TSheetPage& page);
// False for any text that is not a sheet's code.
bool DecodeSheetCode(const std::string& text, TSheetPage& page);
