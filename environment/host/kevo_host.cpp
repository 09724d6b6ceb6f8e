// kevo-host: loads the module, initialises it with the host's own error and INI-file managers,
// terminates it and exits.
#include <cstdio>
#include <exception>

#include "environment/host/module_loader.h"
#include "platform/shared_data.h"

int main() {
    try {
        const auto libraries = host::LibraryDirectory();
        ErrorStatusClass status;
        ErrorClass errors;
        errors.Init(&status);
        INIClass ini;
        ini.Init((libraries.parent_path() / "kevo.ini").string());

        host::LoadedModule module(libraries / "libkevo.so");
        module.Entries().init(&errors, &ini);
        module.Entries().kill();
        errors.Kill();
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kevo-host: %s\n", failure.what());
        return 1;
    }
}
