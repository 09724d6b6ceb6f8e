// dlopen of the client library's run-time name, which Debian's libpq5 package installs.
#include "store/libpq_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "store/store_error.h"

namespace store {
namespace {

constexpr const char* kLibrary = "libpq.so.5";

Libpq Load() {
    void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        throw StoreError(std::string("cannot load the PostgreSQL client library: ") + dlerror() +
                         " (install the package libpq5)");
    Libpq functions{};
#define KEVO_LIBPQ_FIND(name)                                                                      \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, #name));            \
    if (!functions.name)                                                                           \
        throw StoreError(std::string("cannot load the PostgreSQL client library: ") + kLibrary +   \
                         " has no " #name);
    KEVO_LIBPQ_FUNCTIONS(KEVO_LIBPQ_FIND)
#undef KEVO_LIBPQ_FIND
    return functions;
}

} // namespace

const Libpq& Pq() {
    // Loaded once; a failure is thrown again to every later caller.
    static const Libpq functions = Load();
    return functions;
}

} // namespace store
