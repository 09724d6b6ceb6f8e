#include "environment/store/run_time_library.h"

#include <dlfcn.h>

#include <utility>

#include "environment/store/store_error.h"

namespace store {

RunTimeLibrary::RunTimeLibrary(std::string file, std::string what, std::string package)
    : file_(std::move(file)), what_(std::move(what)),
      handle_(dlopen(file_.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
    if (!handle_)
        throw StoreError("cannot load the " + what_ + ": " + dlerror() + " (install the package " +
                         package + ")");
}

void* RunTimeLibrary::Symbol(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (!symbol)
        throw StoreError("cannot load the " + what_ + ": " + file_ + " has no " + name);
    return symbol;
}

} // namespace store
