// A sibling XACC built with other signatures: its INIT takes one number, so the module must refuse
// to load against it.
#define WRONG_ENTRY __attribute__((visibility("default")))

WRONG_ENTRY void WrongInit(long) __asm__("\"XACC:INIT\"");
WRONG_ENTRY void WrongKill(long) __asm__("\"XACC:KILL\"");

void WrongInit(long) {}
void WrongKill(long) {}
