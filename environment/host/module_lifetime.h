// The module loaded and initialised with the host's error and INI-file managers for as long as
// this object lives; terminated once, at the latest when it is destroyed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "environment/host/module_loader.h"
#include "platform/shared_data.h"

namespace host {

// How the host calls Kevo:TreeApp: the request code in GlobalRequest and the caller's procedure
// key in ZEG:PROCESO (blank: none).
struct TreeAppCall {
    std::uint8_t request = 0;
    std::string caller_procedure;
};

class ModuleLifetime {
  public:
    // Loads the library and calls KEVO:INIT. Throws std::runtime_error from the loader.
    ModuleLifetime(const std::filesystem::path& library, ErrorClass& errors, INIClass& ini);
    ~ModuleLifetime();
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;

    // Every later RunTreeApp calls the menu this way.
    void SetCall(TreeAppCall call) { call_ = std::move(call); }
    // Runs Kevo:TreeApp on the calling thread as SetCall said (request 0, no caller's key), after
    // telling the observer that a menu open begins.
    void RunTreeApp();
    void OnMenuOpen(std::function<void()> observer) { menu_open_ = std::move(observer); }
    // KEVO:KILL, once.
    void Terminate();

  private:
    LoadedModule module_;
    TreeAppCall call_;
    bool terminated_ = false;
    std::function<void()> menu_open_;
};

} // namespace host
