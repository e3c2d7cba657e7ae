// How the delivery-note editor's texts become the note's fields and back: the multi-line note,
// the date and time, the quantities in grams or kilograms, the program number, and the lines
// that stage a note's calibre totals for the control unit. Pure functions on texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/local_time.h"
#include "programs/program_field_rules.h"

namespace ortavel {

constexpr std::size_t kNoteMemoLength = 30;

// Every carriage-return/line-feed pair removed.
std::string WithoutLineBreaks(std::string_view text);

// The multi-line Note keeps its line breaks until its text grows past 30 characters; then it
// becomes its first 30 characters on one line.
FieldText NoteMemoRule(FieldText field);

// The stored "dd-mm-yy" shows as "dd/mm/yy"; the stored " 9:05" as "09:05:00".
std::string ShownNoteDate(std::string date);
std::string ShownNoteTime(std::string time);

// Day, month and year in two digits each joined by "-", whatever separators the view shows (a
// four-digit year keeps its last two digits); hours and minutes likewise joined by ":".
std::string StoredNoteDate(std::string_view shown);
std::string StoredNoteTime(std::string_view shown);

// The moment a note's date and time fields show, for its printout; a date that keeps only two
// digits of its year is of this century.
LocalDateTime ShownNoteMoment(std::string_view date, std::string_view time);

// A quantity shown with a decimal separator (point or comma) is kilograms, stored as whole
// grams right-aligned in 8; a whole number is stored as it is.
std::string StoredGrams(std::string text);

// A calibre total typed in gram mode: taken as typed when it reads as whole grams; anything
// else (a decimal, a word) is shown as 0 by the view, so 0 is what the note takes, never a
// reading of its own.
std::string CalibreGramsAsTyped(std::string_view text);

// Kilograms typed in kilogram mode, as grams right-aligned in 8; a text that is no number is
// kept as typed.
std::string KilogramsAsGrams(std::string_view text);

// What a note records for a program its two characters cannot name (one above 99, or 9999
// while no program is known): "00" names no program, so the note is kept and whoever opens it
// is asked for the program instead of getting a wrong one.
inline constexpr std::string_view kNoNoteProgram = "00";

// Only a number that fits the note's two characters is stored; anything wider is stored as
// kNoNoteProgram.
std::string StoredProgramNumber(std::string_view shown);

// "08C" + calibre in 2 digits + the total in 8 digits with leading zeros; with a multiplier of
// 2 or more the total is divided by it first (a total with a decimal point is kilograms).
std::string StagedNoteLine(int calibre, std::string_view total, int weightMultiplier);

}  // namespace ortavel
