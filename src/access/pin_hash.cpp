/*
 * Hashes and checks PINs with libsodium's password hashing, starting the library once before the
 * first hash or check. ValidPin only checks the PIN's shape and needs no library.
 */
#include "access/pin_hash.h"

#include <sodium.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace ortavel {

namespace {

void InitialiseSodium()
{
    static std::once_flag once;
    // If sodium_init fails, the exception leaves call_once without marking it done, so the next
    // hash or check tries to start libsodium again.
    std::call_once(once, [] {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium non si inizializza");
        }
    });
}

}  // namespace

bool ValidPin(std::string_view pin)
{
    return pin.size() >= 4 && pin.size() <= 8 &&
           std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string HashPin(std::string_view pin)
{
    InitialiseSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, pin.data(), pin.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("Memoria insufficiente per cifrare il PIN");
    }
    // crypto_pwhash_str writes a NUL-terminated text into the buffer, so the returned string ends
    // at that NUL.
    return hash;
}

bool PinMatches(std::string_view hash, std::string_view pin)
{
    InitialiseSodium();
    // The verifier reads a NUL-terminated text of at most crypto_pwhash_STRBYTES.
    if (hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    // A string_view need not end in a NUL, so this copy gives the verifier the terminator it reads
    // up to.
    const std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), pin.data(), pin.size()) == 0;
}

}  // namespace ortavel
