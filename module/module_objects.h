// The module-level objects: the life-cycle flags, the error manager in force and the run-time
// translator. They live from load to unload; nothing outside the module can reach them. The
// module's own error manager (DefaultErrors) and each thread's error status (ThreadErrorStatus)
// stay inside module_objects.cpp.
#pragma once

#include <cstdint>

class ErrorClass;
class TranslatorClass;

namespace kevo {

// Set by the first KEVO:INIT and the first KEVO:KILL; never cleared while loaded.
extern std::uint8_t InitDone;
extern std::uint8_t KillDone;

// The error manager the module and its table managers report through: the host's once KEVO:INIT
// received one, else DefaultErrors; null after unload.
extern ErrorClass* ModuleErrors;

// The run-time translator the tree window attaches to itself.
TranslatorClass& ModuleTranslator();

} // namespace kevo
