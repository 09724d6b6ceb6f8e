/*
 * Loads fontconfig's default configuration through FcInit, whose result is ignored.
 */
#include "environment/frontends/desktop/fonts_read_ahead.h"

#include <fontconfig/fontconfig.h>

namespace desktop {

void ReadFontsConfiguration() {
    FcInit();
}

} // namespace desktop
