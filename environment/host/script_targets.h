// How a script names what it acts on: controls by number or name, rows by number or text, and
// the hot keys, answers and user events by their written names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "environment/runtime/snapshot.h"

namespace host {

// A control by its number or its name in the window's definition ("?LOC:FIND" or "loc:find");
// 0 when there is none.
int ControlOf(const winrt::WindowSnapshot& snapshot, const std::string& target);

// The first control of a kind; 0 when there is none.
int FirstOfKind(const winrt::WindowSnapshot& snapshot, winrt::ControlKind kind);

// A row by number or by its whole text: the first such row the list of the given kind shows,
// else the first of any list (the drop-down list holds every row of the tree too); 0 when none.
int RowOf(const winrt::WindowSnapshot& snapshot, const std::string& target,
          winrt::ControlKind first);

std::optional<std::int32_t> HotKeyNamed(const std::string& name);    // alt+f11, alt+f12
std::optional<winrt::Button> AnswerNamed(const std::string& name);   // ok, yes, no, cancel
std::optional<std::int32_t> UserEventNamed(const std::string& name); // 99999, 1024
bool NamesTheMenu(const std::string& target);                        // close menu

} // namespace host
