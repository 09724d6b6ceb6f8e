// What a window shows, as it published it at its last redisplay: immutable values a front end
// renders on its own thread.
//
// How a front end reads a publication:
// - FrontEnd::Publish hands over a std::shared_ptr<const WindowSnapshot>. Keeping the pointer keeps
//   the snapshot; nothing in it changes afterwards, so it may be read on any thread without a lock.
// - The rows of lists are the expensive part. They are shared: a publication that does not change
//   a list's rows carries the very same row vector as the one before, with the same generation
//   number, and lists that show equal rows at the same time (windows of the same menu) share one
//   vector and its generation. Compare ControlSnapshot::rows.Generation() (or
//   choices.Generation()) with the one you drew last: equal means the rows are unchanged and only
//   scalars (selection, scroll position, texts, states) may differ, so there is nothing to
//   rebuild; different means the rows changed.
// - Copying a WindowSnapshot or a SharedRows copies pointers to the rows, never the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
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
    std::string text; // without trailing blanks
    std::int32_t normal_fg = 0, normal_bg = -1, selected_fg = 0, selected_bg = -1;
    std::int32_t icon = 0;

    friend bool operator==(const TreeRow&, const TreeRow&) = default;
};

// One row of a drop-down list: every row of its source, in order.
struct DropRow {
    int position = 0;
    std::string text;

    friend bool operator==(const DropRow&, const DropRow&) = default;
};

// The rows of one list as a publication showed them: an immutable vector shared by every snapshot
// that shows the same rows, read like a const std::vector.
template <class Row> class SharedRows {
  public:
    SharedRows() = default;
    SharedRows(std::vector<Row> rows, std::uint64_t generation)
        : rows_(std::make_shared<const std::vector<Row>>(std::move(rows))),
          generation_(generation) {}
    SharedRows(std::shared_ptr<const std::vector<Row>> rows, std::uint64_t generation)
        : rows_(std::move(rows)), generation_(generation) {}

    // Equal only for equal rows: the same for a list whose rows did not change, and for lists that
    // show equal rows at the same time; 0 for a list that never had any.
    std::uint64_t Generation() const { return generation_; }

    bool empty() const { return size() == 0; }
    std::size_t size() const { return rows_ ? rows_->size() : 0; }
    const Row& operator[](std::size_t index) const { return (*rows_)[index]; }
    const Row& front() const { return rows_->front(); }
    const Row& back() const { return rows_->back(); }
    const Row* begin() const { return rows_ ? rows_->data() : nullptr; }
    const Row* end() const { return rows_ ? rows_->data() + rows_->size() : nullptr; }

  private:
    std::shared_ptr<const std::vector<Row>> rows_;
    std::uint64_t generation_ = 0;
};

struct ControlSnapshot {
    int number = 0;
    ControlKind kind = ControlKind::Button;
    bool disabled = false;
    bool hidden = false;
    int height = 0;              // dialog units
    SharedRows<TreeRow> rows;    // tree list: the rows whose ancestors are all expanded
    int top_row = 0;             // tree list: source position of the first row in view
    int page_rows = 0;           // tree list: rows that fit in its height
    int selected_row = 0;        // tree list: source position, 0 when none
    SharedRows<DropRow> choices; // drop-down list
    int chosen_row = 0;          // drop-down list: source position, 0 when none
    std::string text;            // entry: the bound text without trailing blanks
    std::uint8_t value = 0;      // check box

    // tree list: the texts from the root down to the selected row, empty when none
    std::vector<std::string> selected_path;
};

struct WindowSnapshot {
    WindowId id = 0;
    ThreadNumber thread = 0;
    const WindowDefinition* definition = nullptr; // stored data, outlives the window
    std::uint64_t version = 0;                    // grows with every publication
    std::string title;
    bool opened = false;
    bool hidden = true;
    // When the window last came to the front (it opened, was shown again or was made the active
    // window), in an order over the whole process: the shown window with the highest is the
    // active window, the one a person's input reaches.
    std::uint64_t raised = 0;
    bool waiting_for_input = false; // the window thread took every event and waits for the next
    std::uint64_t inputs_taken = 0; // ticket of the last front-end input the window took
    int docking_state = 0;
    int docking_positions = 0;
    int focus = 0;                         // control number, 0 when none
    std::uint64_t focus_moves = 0;         // grows each time the window gives a control the focus
    std::vector<ControlSnapshot> controls; // in definition order
    std::vector<std::int32_t> hot_keys;    // registered
    std::vector<std::int32_t> active_hot_keys;
    std::vector<std::int32_t> pressed_keys; // the newest put into the keyboard input, oldest first
    std::map<std::pair<int, int>, int> attributes; // (control, attribute) -> value; 0: the window

    const ControlSnapshot* Control(int number) const;
};

} // namespace winrt
