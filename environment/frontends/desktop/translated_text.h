// The host's texts in the desktop window: the person's language, as Qt strings.
#pragma once

#include <QString>

#include "environment/common/translation.h"

namespace desktop {

// The English text from the host's catalogue, in the person's language, its directives filled
// with the arguments as common::Tr fills them.
template <typename... Arguments> QString Tr(const char* english, const Arguments&... arguments) {
    return QString::fromStdString(common::Tr(english, arguments...));
}

} // namespace desktop
