// The state of one window. Only the owning thread reads or writes it; other threads reach the
// window through its queue alone.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "environment/runtime/shown_rows.h"
#include "environment/runtime/snapshot.h"
#include "environment/runtime/window_queue.h"
#include "platform/window_runtime.h"

namespace winrt {

class Window {
  public:
    struct Control {
        const ControlDefinition* definition = nullptr;
        Binding binding;
        bool disabled = false;
        bool hidden = false;
        int height = 0;       // dialog units
        int selected_row = 0; // tree list; source position, 0: none
        int chosen_row = 0;   // drop-down list
        int top_row = 0;      // tree list: source position of the first row in view, 0: the first
        // What the list showed when last asked; refreshed on the window's thread when read.
        mutable detail::ShownRows shown;
    };

    Window(const WindowDefinition& definition, std::span<const Binding> bindings,
           ThreadNumber owner);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The control with this number, nullptr when there is none.
    Control* Find(int number);
    const Control* Find(int number) const;
    // Something the window shows changed; it is published at the latest when it goes idle.
    void Touch() { changed = true; }

    const WindowDefinition& definition;
    const ThreadNumber owner;
    const std::shared_ptr<detail::WindowQueue> queue;
    const WindowId id;

    std::vector<Control> controls; // in definition order
    std::string title;
    bool opened = false;
    bool hidden = true;
    std::uint64_t raised = 0; // see WindowSnapshot::raised
    int docking_state = 0;
    int docking_positions = 0;
    int focus = 0;
    std::uint64_t focus_moves = 0;                 // how often a control was given the focus
    std::map<std::pair<int, int>, int> attributes; // (control, attribute) -> value
    std::vector<std::int32_t> hot_keys;
    std::vector<std::int32_t> active_hot_keys;
    std::vector<std::int32_t> pressed_keys; // the newest kKeptPressedKeys, oldest first
    // Events one input produced, returned before the queue is read; empty, it holds no memory.
    std::list<Event> pending;
    Event handling{EventKind::NewSelection, 0, 0}; // the event NextEvent returned last
    std::uint64_t inputs_taken = 0;
    std::uint64_t version = 0;
    bool changed = true;
};

} // namespace winrt
