// The module objects, built when the library is loaded and torn down when it is unloaded.
#include "module/module_objects.h"

#include "platform/shared_data.h"

namespace kevo {

std::uint8_t InitDone = 0;
std::uint8_t KillDone = 0;
ErrorClass* ModuleErrors = nullptr;

namespace {

// ThreadErrorStatus: each thread's error status, from the thread's start to its end.
thread_local ErrorStatusClass thread_error_status;

// Members are constructed in declaration order and destroyed in reverse, which gives the load
// steps (translator, then default errors) and the unload steps (default errors, then translator).
struct LoadedObjects {
    TranslatorClass translator; // ModuleTranslator
    ErrorClass default_errors;  // DefaultErrors

    LoadedObjects() {
        default_errors.Init(&thread_error_status);
        if (ModuleErrors == nullptr)
            ModuleErrors = &default_errors;
        translator.Init();
    }
    ~LoadedObjects() {
        translator.Kill();
        ModuleErrors = nullptr;
    }
};

LoadedObjects loaded_objects;

} // namespace

TranslatorClass& ModuleTranslator() {
    return loaded_objects.translator;
}

} // namespace kevo
