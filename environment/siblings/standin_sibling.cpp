// One stand-in sibling, built once per module name (KEVO_STANDIN_MODULE): its entries and the
// procedures the menu launches from it record their calls and let the host's hook show that they
// ran.
#include "environment/siblings/record_call.h"
#include "platform/siblings.h"

#define KEVO_STANDIN_TEXT(NAME) #NAME
#define KEVO_STANDIN_NAME(NAME) KEVO_STANDIN_TEXT(NAME)
#define KEVO_STANDIN_ENTRY_OF(NAME, ENTRY) siblings::NAME##_##ENTRY
#define KEVO_STANDIN_ENTRY(NAME, ENTRY) KEVO_STANDIN_ENTRY_OF(NAME, ENTRY)

namespace {
constexpr const char* kModule = KEVO_STANDIN_NAME(KEVO_STANDIN_MODULE);
} // namespace

void KEVO_STANDIN_ENTRY(KEVO_STANDIN_MODULE, INIT)(ErrorClass* errors, INIClass* ini) {
    standin::RecordInit(kModule, errors, ini);
}

void KEVO_STANDIN_ENTRY(KEVO_STANDIN_MODULE, KILL)() {
    standin::RecordKill(kModule);
}

// This module's rows of the launched procedures.
#define KEVO_PROCEDURE(MODULE, ID, KEY)                                                            \
    void siblings::ID() {                                                                          \
        standin::RecordProcedure(kModule, KEY, nullptr);                                           \
    }
#define KEVO_TEXT_PROCEDURE(MODULE, ID, KEY)                                                       \
    void siblings::ID(const char* caller) {                                                        \
        standin::RecordProcedure(kModule, KEY, caller);                                            \
    }
#include "standin_procedures.def"
#undef KEVO_PROCEDURE
#undef KEVO_TEXT_PROCEDURE
