// Loading the module library and binding its four entries by name and signature version.
#pragma once

#include <filesystem>

#include "platform/siblings.h"

namespace host {

using Procedure = void (*)();

// The module's entries, as bound in the loaded library.
struct ModuleEntries {
    siblings::InitEntry init = nullptr;
    siblings::KillEntry kill = nullptr;
    Procedure tree_app = nullptr;
    Procedure source = nullptr;
};

// One load of libkevo.so; unloaded when destroyed. Every symbol of the module and its siblings is
// bound at load, so a missing sibling or one built with another signature fails here, never later.
class LoadedModule {
  public:
    // Throws std::runtime_error "cannot load <library>: <reason>" or
    // "cannot bind <entry>@<version>: <reason>".
    explicit LoadedModule(const std::filesystem::path& library);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    const ModuleEntries& Entries() const { return entries_; }

  private:
    void* handle_ = nullptr;
    ModuleEntries entries_;
};

} // namespace host
