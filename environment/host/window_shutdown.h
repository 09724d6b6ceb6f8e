// Ending a session's windows as quitting does: every window is asked to close until the menu has
// returned and no window is left, then every started procedure is joined.
#pragma once

#include "environment/host/menu_thread.h"

namespace host {

void EndEveryWindow(MenuThread& menu);

} // namespace host
