// The client library by its run-time name, which Debian's libpq5 package installs.
#include "environment/store/libpq_library.h"

#include <type_traits>

#include "environment/common/translation.h"
#include "environment/store/run_time_library.h"

namespace store {
namespace {

Libpq Load() {
    const RunTimeLibrary library("libpq.so.5", N_("PostgreSQL client library"), "libpq5");
    Libpq functions{};
#define KEVO_LIBPQ_FIND(name)                                                                      \
    functions.name = library.Find<std::remove_pointer_t<decltype(functions.name)>>(#name);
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
