// PINs are never kept: only a slow, salted hash of them (libsodium's password hashing), so
// that the database copied off the machine does not give them away.
#pragma once

#include <string>
#include <string_view>

namespace ortavel {

// What the operator reads when a PIN is not 4 to 8 digits.
inline constexpr std::string_view kBadPinText = "Il PIN deve avere da 4 a 8 cifre";

// 4 to 8 digits, nothing else.
bool ValidPin(std::string_view pin);

// The self-describing hash text (algorithm, limits, salt, hash); a fresh salt each time, so
// two hashes of one PIN differ. Throws std::runtime_error when libsodium cannot work (no
// memory).
std::string HashPin(std::string_view pin);
// Whether the PIN is the one hashed; false for a hash text that is not one.
bool PinMatches(std::string_view hash, std::string_view pin);

}  // namespace ortavel
