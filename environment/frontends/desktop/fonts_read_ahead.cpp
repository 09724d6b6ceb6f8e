#include "environment/frontends/desktop/fonts_read_ahead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace desktop {

// Where the thread cannot be started or the configuration cannot be read, Qt reads it at the
// first text, as it would have, and reports what fails.
FontsReadAhead::FontsReadAhead() {
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontsReadAhead::~FontsReadAhead() {
    Wait();
}

void FontsReadAhead::Wait() {
    if (reader_.joinable())
        reader_.join();
}

} // namespace desktop
