/*
 * Opens a shared library with dlopen while the object is built and then looks up its functions by
 * name, turning a failure of either into a StoreError.
 */
#include "environment/store/run_time_library.h"

#include <dlfcn.h>

#include <utility>

#include "environment/store/store_error.h"

namespace store {

// The header declares file_ before handle_, so dlopen reads the member already filled, not the
// moved-from argument.
RunTimeLibrary::RunTimeLibrary(std::string file, std::string what, std::string package)
    : file_(std::move(file)), what_(std::move(what)),
      handle_(dlopen(file_.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
    if (!handle_)
        throw StoreError(common::Text("cannot load the %s: %s (install the package %s)",
                                      common::Message::Catalogued(what_), dlerror(), package));
}

void* RunTimeLibrary::Symbol(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (!symbol)
        throw StoreError(common::Text("cannot load the %s: %s has no %s",
                                      common::Message::Catalogued(what_), file_, name));
    return symbol;
}

} // namespace store
