// The 26 sibling modules, initialised and terminated in one fixed order.
#pragma once

class ErrorClass;
class INIClass;

namespace kevo {

// Calls every sibling's INIT with the arguments exactly as given, null included.
void InitSiblings(ErrorClass* errors, INIClass* ini);
// Calls every sibling's KILL, in the same order as InitSiblings.
void KillSiblings();

} // namespace kevo
