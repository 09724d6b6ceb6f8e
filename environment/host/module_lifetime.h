// The module loaded and initialised with the host's error and INI-file managers for as long as
// this object lives; terminated once, at the latest when it is destroyed.
#pragma once

#include <filesystem>

#include "environment/host/module_loader.h"
#include "platform/shared_data.h"

namespace host {

class ModuleLifetime {
  public:
    // Loads the library and calls KEVO:INIT. Throws std::runtime_error from the loader.
    ModuleLifetime(const std::filesystem::path& library, ErrorClass& errors, INIClass& ini);
    ~ModuleLifetime();
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;

    // Runs Kevo:TreeApp on the calling thread with request code 0.
    void RunTreeApp();
    // KEVO:KILL, once.
    void Terminate();

  private:
    LoadedModule module_;
    bool terminated_ = false;
};

} // namespace host
