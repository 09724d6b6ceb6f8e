// One key press as the terminal decoded it: a character or a curses key code, with Alt.
#pragma once

namespace terminal {

struct Key {
    int code = 0; // a byte of typed text, or a curses KEY_ code
    bool alt = false;
    bool operator==(const Key&) const = default;
};

} // namespace terminal
