// Initialisation at construction, termination once.
#include "environment/host/module_lifetime.h"

namespace host {

ModuleLifetime::ModuleLifetime(const std::filesystem::path& library, ErrorClass& errors,
                               INIClass& ini)
    : module_(library) {
    module_.Entries().init(&errors, &ini);
}

ModuleLifetime::~ModuleLifetime() {
    Terminate();
}

void ModuleLifetime::RunTreeApp() {
    if (menu_open_)
        menu_open_();
    // The entry point takes no arguments, so the call reaches it through these globals, written
    // anew before each run.
    GlobalRequest = call_.request;
    ZEG::PROCESO.Set(call_.caller_procedure);
    module_.Entries().tree_app();
}

void ModuleLifetime::Terminate() {
    // The destructor comes here too, so after an explicit call it finds the flag set and does
    // nothing.
    if (terminated_)
        return;
    terminated_ = true;
    module_.Entries().kill();
}

} // namespace host
