// What one opening of the real menu shows: whether its window opened, every row of the tree with
// its depth, and the state of each control. Nothing is launched.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "environment/host/module_lifetime.h"

namespace host {

struct ShownRow {
    std::string text;
    int depth = 1;
    // The key the row stored, blank for a group shown disabled; nothing when the menu holds no
    // help generator to hand its queue out.
    std::optional<std::string> key;
};

struct ShownControl {
    std::string name; // as the window's definition names it: "?BUTTON7"
    bool hidden = false;
    bool disabled = false;
};

struct MenuObservation {
    bool opened = false;
    std::vector<ShownRow> rows; // in tree order
    std::vector<ShownControl> controls;
};

// Opens the menu on the headless front end, expands the whole tree through the drop-down list
// (which, with the exact-search box clear, opens nothing), reads it, reads the rows' keys from the
// help generator's queue when the menu has its row, and closes the menu. Throws
// std::runtime_error when the menu's window does not answer.
MenuObservation ObserveMenu(ModuleLifetime& module);

} // namespace host
