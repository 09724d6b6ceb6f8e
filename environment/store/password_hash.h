// Salted, slow password hashes (yescrypt through the system's crypt library).
#pragma once

#include <string>
#include <string_view>

namespace store {

// A new hash of the password with a fresh random salt. Throws StoreError when it cannot.
std::string HashPassword(std::string_view password);

// True when the stored hash is of the form HashPassword writes; a hash of an older, weaker form
// (DES, MD5, SHA-crypt) is never accepted.
bool IsCurrentHashForm(std::string_view stored_hash);

// True when the stored hash is of the current form and the password produces it.
bool PasswordMatches(std::string_view password, std::string_view stored_hash);

// True when the stored hash is of an older form and the password produces it: the person knows
// the password, so telling them it must be set again reveals nothing they did not know.
bool PasswordMatchesOldForm(std::string_view password, std::string_view stored_hash);

// A hash of the current form and cost that no password of a user matches by design: checking a
// password against it takes as long as against a user's, so an unknown user takes as long to
// refuse as a wrong password.
std::string_view UnmatchableHash();

} // namespace store
