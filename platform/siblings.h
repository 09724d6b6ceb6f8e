// The sibling modules: their initialisation and termination entries, in the order the module calls
// them, and the procedures the menu launches. Each is exported by its sibling's library under the
// upper-cased name, with its signature as the symbol version.
#pragma once

#include "platform/exported_name.h"
#include "platform/menu_entry_queue.h"

class ErrorClass;
class INIClass;

#define KEVO_SIBLING_API __attribute__((visibility("default")))

// The 26 siblings in the order of initialisation and termination.
// clang-format off
#define KEVO_SIBLING_MODULES(X) \
    X(XACC) \
    X(EXAMN) \
    X(OPERA) \
    X(XGEN) \
    X(APOYO) \
    X(XINC) \
    X(XPRS) \
    X(HISTOC) \
    X(QSTAT) \
    X(XCRN) \
    X(VARSIS) \
    X(GRUPS) \
    X(XRSG) \
    X(QUIMAU) \
    X(XCND) \
    X(BDCOM) \
    X(MANTO) \
    X(XDOT) \
    X(XIMP) \
    X(ANEXO) \
    X(XAUS) \
    X(XEQP) \
    X(VARIO) \
    X(SOPOR) \
    X(DOCTEC) \
    X(LOTES)
// clang-format on

namespace siblings {

using InitEntry = void (*)(ErrorClass* errors, INIClass* ini);
using KillEntry = void (*)();

#define KEVO_DECLARE_SIBLING_ENTRIES(NAME)                                                         \
    KEVO_SIBLING_API void NAME##_INIT(ErrorClass* errors, INIClass* ini)                           \
        KEVO_EXPORTED_NAME(#NAME ":INIT");                                                         \
    KEVO_SIBLING_API void NAME##_KILL() KEVO_EXPORTED_NAME(#NAME ":KILL");
KEVO_SIBLING_MODULES(KEVO_DECLARE_SIBLING_ENTRIES)
#undef KEVO_DECLARE_SIBLING_ENTRIES

// Launched procedures, from sibling_procedures.def:
//   KEVO_PROCEDURE(module, identifier, "KEY")       no argument
//   KEVO_TEXT_PROCEDURE(module, identifier, "KEY")  one text argument, the calling procedure
#define KEVO_PROCEDURE(MODULE, ID, KEY) KEVO_SIBLING_API void ID() KEVO_EXPORTED_NAME(KEY);
#define KEVO_TEXT_PROCEDURE(MODULE, ID, KEY)                                                       \
    KEVO_SIBLING_API void ID(const char* caller) KEVO_EXPORTED_NAME(KEY);
#include "platform/sibling_procedures.def"
#undef KEVO_PROCEDURE
#undef KEVO_TEXT_PROCEDURE

// The help generator, called directly on the caller's thread with the caller's menu queue.
KEVO_SIBLING_API void SOPOR_GENAYUDA(const char* caller, const char* system_title,
                                     QPRCQueue& entries) KEVO_EXPORTED_NAME("SOPOR:GENAYUDA");

} // namespace siblings
