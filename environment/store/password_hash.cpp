// Hashing and checking passwords; the clear text lives only in the caller's memory and in the
// crypt library's scratch area, which is wiped after use. The crypt library is loaded at the
// first password, so commands that check none do not load it.
#include "environment/store/password_hash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "environment/store/run_time_library.h"
#include "environment/store/store_error.h"

namespace store {
namespace {

constexpr const char* kYescryptPrefix = "$y$";
// Made once from a random text that was then thrown away; of the default cost, like every hash
// HashPassword makes.
constexpr std::string_view kUnmatchableHash =
    "$y$j9T$QP4KUAWM17D/KE0j3jFZD1$3C0cHPuxIXgLJOr2LvQrA6T3lkYWLlN.5KAUkaLzF31";

struct CryptFunctions {
    decltype(::crypt_rn)* crypt_rn;
    decltype(::crypt_gensalt_ra)* crypt_gensalt_ra;
};

// Loaded once; a failure is thrown again to every later caller.
const CryptFunctions& CryptLibrary() {
    static const CryptFunctions functions = [] {
        const RunTimeLibrary library("libcrypt.so.1", N_("password hashing library"), "libcrypt1");
        return CryptFunctions{library.Find<decltype(::crypt_rn)>("crypt_rn"),
                              library.Find<decltype(::crypt_gensalt_ra)>("crypt_gensalt_ra")};
    }();
    return functions;
}

struct Scratch {
    crypt_data data{};
    ~Scratch() { explicit_bzero(&data, sizeof data); }
};

// The hash of the password under the setting (a salt or a stored hash); empty on failure. Throws
// StoreError when the crypt library cannot be loaded.
std::string Crypt(std::string_view password, const char* setting) {
    if (password.find('\0') != std::string_view::npos)
        return {};
    const CryptFunctions& library = CryptLibrary();
    std::string phrase(password);
    auto scratch = std::make_unique<Scratch>();
    const char* hash =
        library.crypt_rn(phrase.c_str(), setting, &scratch->data, sizeof scratch->data);
    std::string result = hash && hash[0] != '*' ? hash : "";
    explicit_bzero(phrase.data(), phrase.size());
    return result;
}

// True when the password produces the stored hash, compared in constant time.
bool ProducesHash(std::string_view password, std::string_view stored_hash) {
    const std::string stored(stored_hash);
    const std::string hash = Crypt(password, stored.c_str());
    if (hash.empty() || hash.size() != stored.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < hash.size(); ++i)
        difference |= static_cast<unsigned char>(hash[i] ^ stored[i]);
    return difference == 0;
}

} // namespace

std::string HashPassword(std::string_view password) {
    std::unique_ptr<char, decltype(&std::free)> setting(
        CryptLibrary().crypt_gensalt_ra(kYescryptPrefix, 0, nullptr, 0), &std::free);
    if (!setting)
        throw StoreError(common::Text("cannot make a password salt: %s", std::strerror(errno)));
    std::string hash = Crypt(password, setting.get());
    if (hash.empty())
        throw StoreError(common::Text("cannot hash the password"));
    return hash;
}

bool IsCurrentHashForm(std::string_view stored_hash) {
    return stored_hash.starts_with(kYescryptPrefix);
}

std::string_view UnmatchableHash() {
    return kUnmatchableHash;
}

bool PasswordMatches(std::string_view password, std::string_view stored_hash) {
    return IsCurrentHashForm(stored_hash) && ProducesHash(password, stored_hash);
}

bool PasswordMatchesOldForm(std::string_view password, std::string_view stored_hash) {
    return !IsCurrentHashForm(stored_hash) && ProducesHash(password, stored_hash);
}

} // namespace store
