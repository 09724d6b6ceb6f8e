// The module's four exported entries. Each is exported under its upper-cased name with its
// parameter signature as the symbol version (KEVO:INIT@@F10ERRORCLASS8INICLASS, KEVO:KILL@@F, ...).
#pragma once

#include "platform/exported_name.h"

class ErrorClass;
class INIClass;

#define KEVO_ENTRY __attribute__((visibility("default")))

namespace kevo {

// Initialises the module and its siblings, once per load; either argument may be null.
KEVO_ENTRY void KEVO_INIT(ErrorClass* errors, INIClass* ini) KEVO_EXPORTED_NAME("KEVO:INIT");
// Terminates the siblings, once per load.
KEVO_ENTRY void KEVO_KILL() KEVO_EXPORTED_NAME("KEVO:KILL");
// The tree window procedure Kevo:TreeApp.
KEVO_ENTRY void KEVO_TREEAPP() KEVO_EXPORTED_NAME("KEVO:TREEAPP");
// Does nothing.
KEVO_ENTRY void KEVO_SOURCE() KEVO_EXPORTED_NAME("KEVO:SOURCE");

} // namespace kevo
