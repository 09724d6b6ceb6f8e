// The module-level objects: the life-cycle flags, the error managers and the run-time translator.
// They live from load to unload (ThreadErrorStatus from thread start to end); nothing outside the
// module can reach them.
#pragma once

#include <cstdint>

class ErrorClass;
class ErrorStatusClass;
class TranslatorClass;

namespace kevo {

// Set by the first KEVO:INIT and the first KEVO:KILL; never cleared while loaded.
extern std::uint8_t InitDone;
extern std::uint8_t KillDone;

// The error manager the module and its table managers report through: the host's once KEVO:INIT
// received one, else DefaultErrors; null after unload.
extern ErrorClass* ModuleErrors;

ErrorClass& DefaultErrors();
TranslatorClass& ModuleTranslator();
// The calling thread's error status.
ErrorStatusClass& ThreadErrorStatus();

} // namespace kevo
