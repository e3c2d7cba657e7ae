// The quantities of a delivery note (per-grade totals and rejects) as the archive and the
// work-state file store them. One rule for both files, so a note survives either unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ortavel {

constexpr std::size_t kStoredQuantityWidth = 8;

// A quantity typed with a decimal point is in kilograms: it is stored in grams, as the whole
// number of thousandths (halves to even) right-aligned in 8 characters; a text with a point
// that is not a number is stored as 0. A quantity without a point is already in grams and is
// stored as it is. A result wider than 8 characters is kept whole: the caller cuts it to its
// field if the field has a width.
std::string StoredQuantity(std::string_view text);

}  // namespace ortavel
