// The once-only initialisation and termination passed on to the siblings, and the other two
// entries.
#include "module/entries.h"

#include "module/module_objects.h"
#include "module/sibling_modules.h"
#include "platform/shared_data.h"
#include "window/tree_app.h"

namespace kevo {

void KEVO_INIT(ErrorClass* errors, INIClass* ini) {
    if (InitDone == 1)
        return;
    // Set before any other work, so a call from a sibling's INIT returns at once.
    InitDone = 1;
    if (errors != nullptr)
        ModuleErrors = errors;
    for (FileManager* table : bdcom::AllTableManagers())
        table->SetErrors(ModuleErrors);
    InitSiblings(errors, ini);
}

void KEVO_KILL() {
    if (KillDone == 1)
        return;
    KillDone = 1;
    KillSiblings();
}

void KEVO_TREEAPP() {
    TreeApp({ModuleErrors, ModuleTranslator()});
}

void KEVO_SOURCE() {}

} // namespace kevo
