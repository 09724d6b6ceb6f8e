// BDCOM:INIT and BDCOM:KILL: the shared data module keeps no per-host state, so its entries only
// record that they were called.
#include "environment/siblings/record_call.h"
#include "platform/siblings.h"

void siblings::BDCOM_INIT(ErrorClass* errors, INIClass* ini) {
    standin::RecordInit("BDCOM", errors, ini);
}

void siblings::BDCOM_KILL() {
    standin::RecordKill("BDCOM");
}
