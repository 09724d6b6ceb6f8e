// Salted, slow password hashes (yescrypt through the system's crypt library).
#pragma once

#include <string>
#include <string_view>

namespace store {

// A new hash of the password with a fresh random salt. Throws StoreError when it cannot.
std::string HashPassword(std::string_view password);

// True when the password produces the stored hash.
bool PasswordMatches(std::string_view password, std::string_view stored_hash);

} // namespace store
