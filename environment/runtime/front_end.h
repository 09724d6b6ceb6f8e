// The interface every front end of the window runtime implements (headless, terminal, GUI), and the
// input a front end sends back to a window.
//
// A front end runs on a thread of its own. It never touches a window: it renders the snapshots the
// windows publish and sends the user's input as events that carry their data; the window thread
// applies the data to its bound variables when it takes the event.
//
// Publications cost what changed, and a front end should too: keep the shared pointer Publish
// hands over instead of copying the snapshot, and rebuild a list's rows only when its
// rows.Generation() (or choices.Generation()) differs from the one drawn last (snapshot.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "environment/runtime/snapshot.h"
#include "platform/window_runtime.h"

namespace winrt {

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    Icon icon = Icon::None;
    unsigned buttons = kOk;
    unsigned default_button = 0; // 0: none named
    int style = 0;
    ThreadNumber thread = 0; // the asking thread, which waits for the answer
};

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // A window redisplayed itself; called on the window's thread, which waits for it, so return
    // soon. The snapshot never changes: keep the pointer for as long as you need it.
    virtual void Publish(std::shared_ptr<const WindowSnapshot> snapshot) = 0;
    // The window was destroyed; input sent to it from now on is dropped. Drop its snapshot.
    virtual void WindowClosed(WindowId window) = 0;
    // Called on the asking thread, which blocks until this returns the button chosen. An answer
    // that is not one of the offered buttons counts as kCancel.
    virtual Button AskMessage(const MessageBoxRequest& request) = 0;
};

enum class InputKind {
    TypeText,    // text into an entry; Accepted when confirmed
    SelectRow,   // a list's selected row; NewSelection
    AcceptRow,   // a tree row chosen by double-click or Enter; NewSelection when it moves, Accepted
    ToggleNode,  // a tree node opened or closed by its mark; no event
    RevealRow,   // every closed branch above a tree row opened at once, so that it shows; no event
    PressButton, // Accepted
    ChooseRow,   // a drop-down list's row chosen; Accepted
    ToggleCheck, // a check box ticked or cleared; Accepted
    PressHotKey, // HotKey, only for registered and activated keys
    Close,       // Close
};

struct Input {
    InputKind kind = InputKind::PressButton;
    int control = 0;
    int row = 0; // source position, from 1
    std::string text;
    bool confirm = false;
    std::int32_t key = 0;

    static Input Type(int control, std::string text, bool confirm) {
        Input input = Of(InputKind::TypeText, control);
        input.text = std::move(text);
        input.confirm = confirm;
        return input;
    }
    static Input Select(int control, int row) { return Of(InputKind::SelectRow, control, row); }
    static Input AcceptRowOf(int control, int row) {
        return Of(InputKind::AcceptRow, control, row);
    }
    static Input Toggle(int control, int row) { return Of(InputKind::ToggleNode, control, row); }
    static Input Reveal(int control, int row) { return Of(InputKind::RevealRow, control, row); }
    static Input Press(int control) { return Of(InputKind::PressButton, control); }
    static Input Choose(int control, int row) { return Of(InputKind::ChooseRow, control, row); }
    static Input Check(int control) { return Of(InputKind::ToggleCheck, control); }
    static Input HotKey(std::int32_t key) {
        Input input = Of(InputKind::PressHotKey, 0);
        input.key = key;
        return input;
    }
    static Input CloseWindow() { return Of(InputKind::Close, 0); }

  private:
    static Input Of(InputKind kind, int control, int row = 0) {
        Input input;
        input.kind = kind;
        input.control = control;
        input.row = row;
        return input;
    }
};

// Queues input for a window, from any thread. Returns the input's ticket: the window's snapshots
// count the tickets taken (WindowSnapshot::inputs_taken). 0 when the window does not exist.
std::uint64_t SendInput(WindowId window, Input input);

} // namespace winrt
