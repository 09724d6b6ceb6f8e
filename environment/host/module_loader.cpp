// Loading libkevo.so with dlopen and binding its entries with dlvsym.
#include "environment/host/module_loader.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "environment/common/translation.h"

namespace host {
namespace {

// dlerror clears the message it hands out and returns null when none is pending, and a std::string
// cannot be built from null.
std::string LastLinkerError() {
    const char* message = dlerror();
    return message != nullptr ? message : "unknown reason";
}

template <class Entry> Entry Bind(void* handle, const char* name, const char* version) {
    // Drops any message left by an earlier call, so the reason reported below belongs to this
    // lookup.
    dlerror();
    void* symbol = dlvsym(handle, name, version);
    if (symbol == nullptr)
        throw common::Failure(
            common::Text("cannot bind %s@%s: %s", std::string(name), version, LastLinkerError()));
    return reinterpret_cast<Entry>(symbol);
}

} // namespace

LoadedModule::LoadedModule(const std::filesystem::path& library) {
    // RTLD_LOCAL keeps the module's symbols out of the lookups of libraries loaded later.
    handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        throw common::Failure(
            common::Text("cannot load %s: %s", library.string(), LastLinkerError()));
    // The destructor does not run for a constructor that throws, so a failed Bind has to close the
    // handle here. Its message is already built by then, before dlclose could replace the linker's
    // reason.
    try {
        entries_.init = Bind<siblings::InitEntry>(handle_, "KEVO:INIT", "F10ERRORCLASS8INICLASS");
        entries_.kill = Bind<siblings::KillEntry>(handle_, "KEVO:KILL", "F");
        entries_.tree_app = Bind<Procedure>(handle_, "KEVO:TREEAPP", "F");
        entries_.source = Bind<Procedure>(handle_, "KEVO:SOURCE", "F");
    } catch (...) {
        dlclose(handle_);
        throw;
    }
}

LoadedModule::~LoadedModule() {
    dlclose(handle_);
}

} // namespace host
