// A program download to the control unit in progress, and the lines it sends: the grading
// programs turned into "E", "F" and "G" lines and the calibre totals of a resumed delivery note
// turned into "V" lines. The download sends one line per pass of the supervision loop, so the
// record keeps where it is between passes.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace ortavel {

// What a download sends, in Kind.
constexpr int kNoTransfer = 0;
constexpr int kProgramTransfer = 1;            // program lines
constexpr int kNoteTransfer = 2;               // delivery-note lines
constexpr int kAccountingAndNoteTransfer = 3;  // the accounting program, then the note lines

// Steps of a download, in Step. The note lines use Step as the number of the next line.
constexpr int kWorkLinesStep = 1;
constexpr int kExitLinesStep = 2;
constexpr int kEndOfProgramLinesStep = 4;
constexpr int kAccountingThenWorkStep = 5;  // accounting lines, then the work program
constexpr int kWorkLinesOnlyStep = 101;
constexpr int kAccountingLinesStep = 105;

constexpr std::size_t kProgramLineCount = 4;  // one per class: the base class, colour 1..3
constexpr std::size_t kCalibreLineCount = 12;

struct ProgramTransfer {
    int Kind = kNoTransfer;
    int Step = 0;
    int Index = 0;      // 1-based number of the next line within the step
    int Class = 0;      // the class whose exit lines are going out
    int Progress = 0;   // percentage on status panel 2; negative between two phases
    std::string Label;  // " Programma ", " Programma Contabile " or " Bolla "
    bool Abandoned = false;  // the operator gave up a line, which ended the download

    bool Running() const { return Kind >= kProgramTransfer; }
};

// The lines of the next download, each without its command letter; rebuilt before each one.
struct DownloadLines {
    std::array<std::string, kProgramLineCount> Accounting;  // "E"
    std::array<std::string, kProgramLineCount> Work;        // "F"
    std::array<std::string, kCalibreLineCount> Exit;        // "G"
    std::array<std::string, kCalibreLineCount> Note;        // "V"
    // The programs the lines were built from; 0 before the first.
    int WorkProgram = 0;
    int AccountingProgram = 0;
};

// Status panel 2 while a download runs: "Trasf. " + label + "Lm3 = " + progress + " %"; once
// it has been given up: "Trasf. " + label + "interrotto".
std::string TransferPanelText(const ProgramTransfer& transfer);

}  // namespace ortavel
