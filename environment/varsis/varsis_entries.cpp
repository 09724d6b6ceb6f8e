// VARSIS:INIT and VARSIS:KILL: the reader needs no set-up, so its entries only record that they
// were called.
#include "environment/siblings/record_call.h"
#include "platform/siblings.h"

void siblings::VARSIS_INIT(ErrorClass* errors, INIClass* ini) {
    standin::RecordInit("VARSIS", errors, ini);
}

void siblings::VARSIS_KILL() {
    standin::RecordKill("VARSIS");
}
