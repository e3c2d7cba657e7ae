// What the test views have in common: fields kept once per weighing line, named with the line's
// number after the component's stem ("Cella1".."Cella4"), and the up-down controls beside some
// fields.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operator/ui_port.h"

namespace ortavel {

constexpr int kTestLines = 4;

// One text per weighing line; index 0 is line 1.
using LineFields = std::array<std::string, kTestLines>;

// Appends "<stem>1".."<stem>4" with their texts.
void AppendLineFields(std::vector<ViewField>& fields, std::string_view stem,
                      const LineFields& values);

// The text of the component when it is "<stem>1".."<stem>4"; null otherwise.
std::string* FindLineField(LineFields& values, std::string_view stem, std::string_view component);

// The line of a frame's line digit: "1".."4" give 1..4, anything else nothing.
std::optional<int> LineOfDigit(std::string_view digit);

// An up-down control: a position within its range. Typing a number into the field it drives
// moves it, held to the range; a text that is no number leaves it where it is.
struct UpDown {
    int Minimum = 0;
    int Maximum = 0;
    int Position = 0;

    // True when the typed text moved the control (or would have, had it not been there already).
    bool TypeNumber(std::string_view text);
};

}  // namespace ortavel
