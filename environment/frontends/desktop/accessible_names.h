// What a screen reader says of a control: its caption; else its tip or status message; else a
// name of the host's own for what it does or is.
#pragma once

#include <QString>

#include "platform/window_runtime.h"

namespace desktop {

QString AccessibleNameOf(const winrt::ControlDefinition& control);
// The status message, else the tip, else the name.
QString AccessibleDescriptionOf(const winrt::ControlDefinition& control);

} // namespace desktop
