// What a window shows, as it published it at its last redisplay: plain values a front end renders
// on its own thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_runtime.h"

namespace winrt {

using WindowId = std::uint64_t; // unique for the life of the process, never 0

// Keys a window keeps of those put into its keyboard input: nothing here reads them back, so a
// window open for long must not collect them without end.
inline constexpr std::size_t kKeptPressedKeys = 16;

enum class NodeMark { Leaf, Open, Closed };

// One row of a tree list as it is drawn.
struct TreeRow {
    int position = 0; // in the list's source, from 1
    int depth = 1;
    NodeMark mark = NodeMark::Leaf;
    std::string text;
    std::int32_t normal_fg = 0, normal_bg = -1, selected_fg = 0, selected_bg = -1;
    std::int32_t icon = 0;
};

// One row of a drop-down list: every row of its source, in order.
struct DropRow {
    int position = 0;
    std::string text;
};

struct ControlSnapshot {
    int number = 0;
    ControlKind kind = ControlKind::Button;
    bool disabled = false;
    bool hidden = false;
    int height = 0;               // dialog units
    std::vector<TreeRow> rows;    // tree list: the rows whose ancestors are all expanded
    int top_row = 0;              // tree list: source position of the first row in view
    int page_rows = 0;            // tree list: rows that fit in its height
    int selected_row = 0;         // tree list: source position, 0 when none
    std::vector<DropRow> choices; // drop-down list
    int chosen_row = 0;           // drop-down list: source position, 0 when none
    std::string text;             // entry: the bound text without trailing blanks
    std::uint8_t value = 0;       // check box
};

struct WindowSnapshot {
    WindowId id = 0;
    ThreadNumber thread = 0;
    const WindowDefinition* definition = nullptr; // stored data, outlives the window
    std::uint64_t version = 0;                    // grows with every publication
    std::string title;
    bool opened = false;
    bool hidden = true;
    bool active = false;
    bool waiting_for_input = false; // the window thread took every event and waits for the next
    std::uint64_t inputs_taken = 0; // ticket of the last front-end input the window took
    int docking_state = 0;
    int docking_positions = 0;
    int focus = 0;                         // control number, 0 when none
    std::vector<ControlSnapshot> controls; // in definition order
    std::vector<std::int32_t> hot_keys;    // registered
    std::vector<std::int32_t> active_hot_keys;
    std::vector<std::int32_t> pressed_keys; // the newest put into the keyboard input, oldest first
    std::map<std::pair<int, int>, int> attributes; // (control, attribute) -> value; 0: the window

    const ControlSnapshot* Control(int number) const;
};

} // namespace winrt
