// The fonts' configuration, read ahead while Qt's application object is made: the first use of
// fontconfig parses its configuration files, milliseconds that would otherwise come between the
// application object and the frame's first text.
#pragma once

namespace desktop {

// Reads the configuration; where it cannot be read, Qt reads it at the first text, as it would
// have, and reports what fails. The first text may be drawn once it returns.
void ReadFontsConfiguration();

} // namespace desktop
