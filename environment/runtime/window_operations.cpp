// The window operations of the platform contract, on the window's own thread.
#include <algorithm>

#include "environment/runtime/input_application.h"
#include "environment/runtime/list_view.h"
#include "environment/runtime/snapshot_builder.h"
#include "environment/runtime/thread_registry.h"
#include "environment/runtime/window.h"
#include "environment/runtime/window_registry.h"
#include "platform/window_runtime.h"

namespace winrt {

namespace {

template <class Change> void ChangeControl(Window& window, int control, Change change) {
    if (Window::Control* found = window.Find(control)) {
        change(*found);
        window.Touch();
    }
}

void AddOnce(std::vector<std::int32_t>& keys, std::int32_t key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(key);
}

} // namespace

Window* CreateWindow(const WindowDefinition& definition, std::span<const Binding> bindings) {
    return new Window(definition, bindings, detail::CurrentThreadNumber());
}

void DestroyWindow(Window* window) {
    delete window;
}

void Open(Window& window) {
    // A window opened while another of its thread handles an input (the help generator called
    // from the menu) takes the thread over: what the others took so far is published first, so a
    // front end waiting for its input to be taken sees it was.
    for (Window* other : detail::WindowRegistry::Instance().WindowsOwnedBy(window.owner))
        if (other != &window && other->changed)
            detail::PublishSnapshot(*other);
    window.opened = true;
    window.hidden = false;
    detail::Raise(window);
    detail::PublishSnapshot(window);
}

void SetTitle(Window& window, std::string_view title) {
    window.title = title;
    window.Touch();
}

void SetDockingState(Window& window, int state) {
    window.docking_state = state;
    window.Touch();
}

void SetDockingPositions(Window& window, int positions) {
    window.docking_positions = positions;
    window.Touch();
}

void SetAttribute(Window& window, int control, int attribute, int value) {
    window.attributes[{control, attribute}] = value;
    window.Touch();
}

void Focus(Window& window, int control) {
    window.focus = control;
    ++window.focus_moves;
    window.Touch();
}

void DisableControl(Window& window, int control) {
    ChangeControl(window, control, [](Window::Control& c) { c.disabled = true; });
}

void HideControl(Window& window, int control) {
    ChangeControl(window, control, [](Window::Control& c) { c.hidden = true; });
}

void SelectRow(Window& window, int control, int row) {
    ChangeControl(window, control, [row](Window::Control& c) { detail::SelectListRow(c, row); });
}

int SelectedRow(const Window& window, int control) {
    const Window::Control* found = window.Find(control);
    return found ? detail::CurrentRow(*found) : 0;
}

int WindowHeight(const Window& window) {
    return window.definition.height;
}

int ControlY(const Window& window, int control) {
    const Window::Control* found = window.Find(control);
    return found ? found->definition->y : 0;
}

int ControlHeight(const Window& window, int control) {
    const Window::Control* found = window.Find(control);
    return found ? found->height : 0;
}

void SetControlHeight(Window& window, int control, int height) {
    ChangeControl(window, control,
                  [height](Window::Control& c) { c.height = std::max(0, height); });
}

void Display(Window& window) {
    detail::PublishSnapshot(window);
}

// The window takes each input's data into the bound variables as it takes the input (NextEvent),
// so no entered value is ever left waiting in a control.
void Update(Window&) {}

void HideWindow(Window& window) {
    window.hidden = true;
    detail::PublishSnapshot(window);
}

void ShowWindow(Window& window) {
    if (window.hidden)
        detail::Raise(window);
    window.hidden = false;
    detail::PublishSnapshot(window);
}

bool IsHidden(const Window& window) {
    return window.hidden;
}

void Activate(Window& window) {
    detail::Raise(window);
}

void RegisterHotKey(Window& window, std::int32_t key_code) {
    AddOnce(window.hot_keys, key_code);
    window.Touch();
}

void ActivateHotKeys(Window& window) {
    window.active_hot_keys = window.hot_keys;
    window.Touch();
}

void PressKey(Window& window, std::int32_t key_code) {
    auto& keys = window.pressed_keys;
    if (keys.size() >= kKeptPressedKeys)
        keys.erase(keys.begin(), keys.end() - static_cast<std::ptrdiff_t>(kKeptPressedKeys - 1));
    keys.push_back(key_code);
    window.Touch();
}

void PostEvent(Window& window, const Event& event) {
    window.queue->Post(event);
}

Event NextEvent(Window& window) {
    for (;;) {
        if (!window.pending.empty()) {
            window.handling = window.pending.front();
            window.pending.pop_front();
            window.Touch();
            return window.handling;
        }
        if (window.changed && window.queue->Empty())
            detail::PublishSnapshot(window, true);
        detail::QueuedItem item = window.queue->Take();
        if (const Event* event = std::get_if<Event>(&item.content)) {
            window.handling = *event;
            window.Touch();
            return window.handling;
        }
        window.inputs_taken = item.ticket;
        window.Touch();
        for (const Event& event : detail::ApplyInput(window, std::get<Input>(item.content)))
            window.pending.push_back(event);
    }
}

} // namespace winrt
