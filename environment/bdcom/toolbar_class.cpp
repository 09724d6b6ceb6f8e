// The toolbar a window manager carries; this framework's windows have no toolbar buttons of their
// own.
#include "platform/shared_data.h"

ToolbarClass::~ToolbarClass() = default;
