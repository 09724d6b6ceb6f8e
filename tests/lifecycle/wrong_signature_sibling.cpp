// A sibling XACC built with other signatures: its INIT takes one number, so the module must refuse
// to load against it.
#include "platform/exported_name.h"

#define WRONG_ENTRY __attribute__((visibility("default")))

WRONG_ENTRY void WrongInit(long) KEVO_EXPORTED_NAME("XACC:INIT");
WRONG_ENTRY void WrongKill(long) KEVO_EXPORTED_NAME("XACC:KILL");

void WrongInit(long) {}
void WrongKill(long) {}
