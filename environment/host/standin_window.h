// The small window a stand-in procedure shows when it runs under the host: its module and
// procedure in the title, what it was handed over, and a Close button.
#pragma once

#include "environment/siblings/call_log.h"

namespace host {

// Opens the window on the calling thread and returns when the person closes it.
void RunStandInWindow(const standin::Call& call);

} // namespace host
