// The small window a stand-in procedure shows when it runs under the host: its module and
// procedure in the title, what it was handed over, and a Close button.
#pragma once

#include <string>
#include <vector>

#include "environment/siblings/call_log.h"

namespace host {

// The lines the window lists for a call: procedure, argument, thread and hand-over globals.
std::vector<std::string> StandInLines(const standin::Call& call);

// Opens the window on the calling thread and returns when the person closes it.
void RunStandInWindow(const standin::Call& call);

} // namespace host
