// The terminal front end of the window runtime (curses). It implements:
//   - every window drawn from its definition, a dialog unit being a quarter of a cell across and an
//     eighth down; the rows' own colours where the terminal has colour;
//   - the keyboard (Tab, arrows, Page keys, Enter, + and -, Alt+letter, the hot keys with F11 and
//     F12 as second keys) and the mouse where the terminal reports it;
//   - message boxes as framed dialogs centred on the window, a status line, and switching between
//     windows; closing the first window (the one the session hangs on) asks first;
//   - a view that follows the focus, or the row a search found, when the terminal is smaller than
//     the window;
//   - the focused control's status message or tip on the status line, with the path of the tree's
//     selected row; a help line that fits the place of the keyboard, and F1 for every key.
// Not yet: tips that follow the mouse.
//
// A window is first drawn from the publication its thread makes as it waits for input (or asks a
// box), so the first screen is the window ready, not each step of setting it up; until the first
// window is ready (or a key or a box comes), the terminal keeps what it showed.
//
// Curses is not thread-safe: one thread of the front end's own owns the terminal and does all the
// drawing. It sleeps in poll(2) on the terminal's input and a wake-up descriptor that every public
// operation writes, so it runs only when a key came or something changed. Every public operation
// may be called from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "environment/frontends/terminal/key.h"
#include "environment/frontends/terminal/key_help.h"
#include "environment/frontends/terminal/window_view.h"
#include "environment/runtime/front_end.h"
#include "environment/runtime/wake_descriptor.h"

namespace terminal {

// A key the host handles itself (show the menu again, quit), listed in the help line.
struct HostKey {
    Key key;
    std::string label;                // "F2 menu"
    std::function<void()> action;     // runs on the terminal's thread; must not block
    bool fronts_first_window = false; // the key also brings the first window, when shown, in front
};

class TerminalFrontEnd : public winrt::FrontEnd {
  public:
    // input_ended, when given, runs once on the terminal's thread when its input has ended (the
    // terminal hung up or was closed); it must not block.
    explicit TerminalFrontEnd(std::vector<HostKey> host_keys,
                              std::function<void()> input_ended = nullptr);
    ~TerminalFrontEnd() override; // stops
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // Why this process cannot use a terminal ("cannot start the terminal: ..."), if it cannot.
    static std::optional<std::string> Unusable();

    // Takes the terminal and installs itself as the runtime's front end. On failure, the reason
    // ("cannot start the terminal: ...") and nothing is installed.
    std::optional<std::string> Start();
    // The same in two steps, so that windows can be set up while curses takes the terminal on
    // the front end's thread: StartTaking installs the front end at once (what windows publish
    // is kept until drawn, a box they ask waits for the terminal), Taken waits for the terminal
    // and, on failure, uninstalls the front end, every box answered Cancel.
    void StartTaking();
    std::optional<std::string> Taken();
    // Answers open message boxes with Cancel, and every later one at once.
    void CancelMessages();
    // Answers open message boxes with Cancel, gives the terminal back, uninstalls itself.
    void Stop();

    // The status line's text (what the host was told).
    void SetStatus(std::string text);

    void Publish(std::shared_ptr<const winrt::WindowSnapshot> snapshot) override;
    void WindowClosed(winrt::WindowId window) override;
    winrt::Button AskMessage(const winrt::MessageBoxRequest& request) override;

  private:
    struct Pending;
    struct Screen;
    using Snapshots = std::map<winrt::WindowId, std::shared_ptr<const winrt::WindowSnapshot>>;
    // What one drawing shows, taken under the lock; the drawing runs without it, so a slow
    // terminal never keeps a window thread waiting.
    struct Scene {
        Snapshots snapshots;
        std::vector<winrt::WindowId> order;
        std::shared_ptr<Pending> message; // the box waiting for an answer, if any
        std::string status;
    };

    void Loop(std::promise<std::optional<std::string>> started);
    // Takes every key waiting; false when the input has ended. events: what poll(2) reported.
    bool ReadKeys(short events);
    // Marks the screen for a redraw and wakes the terminal's thread.
    void Changed();
    void HandleKey(Key key);
    // The input of a mouse event on the window in front.
    std::vector<winrt::Input> MouseInput(const winrt::WindowSnapshot& snapshot, WindowView& view);
    // A box of the front end's own; what its answer sends to the window in front.
    void Ask(winrt::MessageBoxRequest request,
             std::function<std::vector<winrt::Input>(winrt::Button)> then);
    Scene TakeScene();
    void Draw();
    void DrawWindow(const winrt::WindowSnapshot& snapshot, WindowView& view);
    std::string StatusText(const winrt::WindowSnapshot& snapshot, const WindowView& view,
                           int columns, const std::string& status) const;
    KeyPlace PlaceOfKeys(const Scene& scene) const;
    std::vector<std::string> HostKeyLabels() const;
    // The window's snapshot when it is ready (in snapshots) and shown, else nullptr.
    static const winrt::WindowSnapshot* ShownWindow(const Snapshots& snapshots,
                                                    winrt::WindowId window);
    void PickCurrentWindow(const Snapshots& snapshots, const std::vector<winrt::WindowId>& order);
    void SendToCurrent(const std::vector<winrt::Input>& inputs);

    std::vector<HostKey> host_keys_;
    std::function<void()> input_ended_;
    winrt::control::WakeDescriptor wake_;
    std::mutex mutex_;
    std::condition_variable answered_;
    Snapshots snapshots_;                // the windows ready to be drawn
    Snapshots preparing_;                // those whose thread still sets them up
    std::vector<winrt::WindowId> order_; // both, in the order they first appeared
    std::deque<std::shared_ptr<Pending>> messages_;
    std::string status_;
    std::atomic<bool> changed_{true};
    std::atomic<bool> stopping_{false};
    bool cancelling_ = false; // every box is answered Cancel
    bool installed_ = false;
    std::thread thread_;
    std::future<std::optional<std::string>> taken_; // why the terminal cannot be taken, if so
    std::unique_ptr<Screen> screen_;                // the terminal thread's own state
};

} // namespace terminal
