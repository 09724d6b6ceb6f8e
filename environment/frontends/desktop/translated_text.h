// The host's texts in the desktop window: the person's language, as Qt strings.
#pragma once

#include <QString>

#include "environment/common/translation.h"

namespace desktop {

// The English text from the host's catalogue, in the person's language.
inline QString Tr(const char* english) {
    return QString::fromUtf8(common::Translated(english));
}

} // namespace desktop
