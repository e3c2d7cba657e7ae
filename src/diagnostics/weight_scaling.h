// Weights on the test views. A machine whose unit counts in units of several grams
// (WeightMultiplier of 2 or more) shows every weight the tests report in grams.
#pragma once

#include <string>
#include <string_view>

namespace ortavel {

// v × multiplier in decimal, zero-filled to at least 4 digits, when the multiplier is 2 or more;
// the text as received otherwise. An empty text stays empty, and so does a text that is no
// number: there is nothing to scale, and the operator sees what the unit sent.
std::string ScaledWeight(std::string_view text, int multiplier);

// An empty-cups value: its first character (the sign) is kept and the rest is scaled.
std::string ScaledSignedWeight(std::string_view text, int multiplier);

}  // namespace ortavel
