// The faces window definitions name, mapped to metric-compatible free faces.
#pragma once

#include <QFont>
#include <string_view>

#include "environment/frontends/desktop/warn.h"
#include "platform/window_runtime.h"

namespace desktop {

// The free face that stands in for a definition's face; the face itself when the table has none.
QString FreeFaceOf(std::string_view face);

// The font of a definition: its face through the table, its size and weight. A face this machine
// lacks is warned about once and replaced by the platform's default face.
QFont FontOf(const winrt::FontDefinition& definition, const Warn& warn);

} // namespace desktop
