// The terminal thread: it reads keys and mouse clicks, turns them into input for the window in
// front, and redraws whenever a window published a new snapshot or a message box is waiting.
#include "environment/frontends/terminal/terminal_front_end.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "environment/common/translation.h"
#include "environment/frontends/terminal/cell_layout.h"
#include "environment/frontends/terminal/colour_pairs.h"
#include "environment/frontends/terminal/drop_box.h"
#include "environment/frontends/terminal/message_dialog.h"
#include "environment/frontends/terminal/text_fit.h"
#include "environment/frontends/terminal/window_controller.h"
#include "environment/frontends/terminal/window_painter.h"
#include "environment/runtime/control_reading.h"
#include "environment/runtime/runtime_control.h"

namespace terminal {
namespace {

using winrt::WindowId;
using winrt::WindowSnapshot;

constexpr int kEscapeDelayMs = 25;
constexpr int kDoubleClickMs = 300;
constexpr int kEscape = 27;
constexpr int kCtrlW = 23;
constexpr int kChromeRows = 3; // title line above the window, status and help lines below
constexpr int kWheelRows = 3;
constexpr int kSmallestColumns = 20, kSmallestRows = 10;
constexpr std::int32_t kTitleForeground = 0xFFFFFF;
constexpr std::int32_t kTitleBackground = 0x800000;
constexpr std::int32_t kLineForeground = 0x000000;
constexpr std::int32_t kLineBackground = 0xC8D0D4;
constexpr std::int32_t kWarningBackground = 0x00FFFF;

bool Shown(const WindowSnapshot& snapshot) {
    return snapshot.opened && !snapshot.hidden;
}

// Alt+F11 and Alt+F12 arrive as ESC before the key, or as the terminal's F59 and F60.
int WithoutAlt(int code) {
    return code == KEY_F(59) ? KEY_F(11) : code == KEY_F(60) ? KEY_F(12) : code;
}

// Called with the input in no-delay mode.
Key Decode(int code) {
    if (code != kEscape)
        return {WithoutAlt(code), WithoutAlt(code) != code};
    const int next = getch();
    if (next == ERR)
        return {kEscape, false};
    return {WithoutAlt(next), true};
}

void PutLine(int row, const std::string& text, attr_t attribute) {
    attrset(attribute);
    mvaddstr(row, 0, FitPadded(text, COLS).c_str());
    attrset(A_NORMAL);
}

bool IsEntry(const winrt::ControlSnapshot* control) {
    return control && control->kind == winrt::ControlKind::Entry;
}

// A resized terminal: curses' own handler notes it (getch then answers KEY_RESIZE), and the
// terminal's thread is woken to ask, whichever thread the signal interrupted.
struct sigaction curses_on_resize {};
std::atomic<const winrt::control::WakeDescriptor*> resize_wake{nullptr};

void OnResize(int signal_number, siginfo_t* info, void* context) {
    if (curses_on_resize.sa_flags & SA_SIGINFO)
        curses_on_resize.sa_sigaction(signal_number, info, context);
    else if (curses_on_resize.sa_handler != SIG_DFL && curses_on_resize.sa_handler != SIG_IGN)
        curses_on_resize.sa_handler(signal_number);
    if (const auto* wake = resize_wake.load())
        wake->Wake();
}

void CatchResize(const winrt::control::WakeDescriptor& wake) {
    resize_wake = &wake;
    struct sigaction action {};
    action.sa_sigaction = OnResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(SIGWINCH, &action, &curses_on_resize);
}

void ReleaseResize() {
    sigaction(SIGWINCH, &curses_on_resize, nullptr);
    resize_wake = nullptr;
}

} // namespace

struct TerminalFrontEnd::Pending {
    MessageDialog dialog;
    std::optional<winrt::Button> answer;
    bool whole_screen = false; // the help box; a message box is centred on the window
    // A box of the front end's own: what its answer sends to the window in front.
    std::function<std::vector<winrt::Input>(winrt::Button)> then;
};

struct TerminalFrontEnd::Screen {
    SCREEN* terminal = nullptr;
    ColourPairs colours;
    std::map<WindowId, WindowView> views;
    std::map<WindowId, std::uint64_t> raised; // each window's WindowSnapshot::raised last seen
    WindowId current = 0;
    WINDOW* pad = nullptr;
    int pad_rows = 0, pad_columns = 0;
    int scroll_row = 0;     // first window row on screen
    ScreenArea window_area; // where the window in front is drawn
    ScreenArea dialog_area; // where the box waiting for an answer was drawn
    std::optional<DropBox> drop_box;
    bool running = false;
    bool drawn = false;     // anything, since the terminal was taken
    bool keys_read = false; // a key came, so the person waits for an answer on the screen
};

TerminalFrontEnd::TerminalFrontEnd(std::vector<HostKey> host_keys,
                                   std::function<void()> input_ended)
    : host_keys_(std::move(host_keys)), input_ended_(std::move(input_ended)),
      screen_(std::make_unique<Screen>()) {}

TerminalFrontEnd::~TerminalFrontEnd() {
    Stop();
}

std::optional<std::string> TerminalFrontEnd::Unusable() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return common::Tr("cannot start the terminal: standard input and output are not a "
                          "terminal");
    return std::nullopt;
}

std::optional<std::string> TerminalFrontEnd::Start() {
    StartTaking();
    return Taken();
}

void TerminalFrontEnd::StartTaking() {
    std::promise<std::optional<std::string>> started;
    taken_ = started.get_future();
    // The thread owns the promise: this frame may be gone before set_value has returned.
    thread_ =
        std::thread([this, started = std::move(started)]() mutable { Loop(std::move(started)); });
    winrt::control::InstallFrontEnd(this);
    installed_ = true;
}

std::optional<std::string> TerminalFrontEnd::Taken() {
    auto failure = taken_.get();
    if (failure)
        Stop();
    return failure;
}

void TerminalFrontEnd::CancelMessages() {
    {
        std::lock_guard lock(mutex_);
        cancelling_ = true;
        for (auto& pending : messages_)
            pending->answer = winrt::kCancel;
        messages_.clear();
    }
    answered_.notify_all();
    Changed();
}

void TerminalFrontEnd::Stop() {
    CancelMessages();
    stopping_ = true;
    wake_.Wake();
    if (thread_.joinable())
        thread_.join();
    if (installed_) {
        winrt::control::InstallFrontEnd(nullptr);
        installed_ = false;
    }
}

void TerminalFrontEnd::Changed() {
    changed_ = true;
    wake_.Wake();
}

void TerminalFrontEnd::SetStatus(std::string text) {
    {
        std::lock_guard lock(mutex_);
        status_ = std::move(text);
    }
    Changed();
}

void TerminalFrontEnd::Publish(std::shared_ptr<const WindowSnapshot> snapshot) {
    {
        std::lock_guard lock(mutex_);
        const WindowId id = snapshot->id;
        if (!snapshots_.contains(id) && !preparing_.contains(id))
            order_.push_back(id);
        // What a window shows while its thread sets it up (opened, then filled, then focused)
        // would be drawn only to be drawn again: it is kept, and wakes nobody, until the thread
        // waits for input.
        if (!snapshots_.contains(id) && !snapshot->waiting_for_input) {
            preparing_[id] = std::move(snapshot);
            return;
        }
        preparing_.erase(id);
        snapshots_[id] = std::move(snapshot);
    }
    Changed();
}

void TerminalFrontEnd::WindowClosed(WindowId window) {
    {
        std::lock_guard lock(mutex_);
        snapshots_.erase(window);
        preparing_.erase(window);
        std::erase(order_, window);
    }
    Changed();
}

winrt::Button TerminalFrontEnd::AskMessage(const winrt::MessageBoxRequest& request) {
    std::unique_lock lock(mutex_);
    // A box asked while the terminal is being taken waits for it.
    answered_.wait(lock, [&] { return screen_->running || cancelling_; });
    if (cancelling_)
        return winrt::kCancel;
    // The asking thread's windows stay as they are until the answer: they are drawn behind the box.
    for (auto window = preparing_.begin(); window != preparing_.end();) {
        if (window->second->thread != request.thread) {
            ++window;
            continue;
        }
        snapshots_.insert(*window);
        window = preparing_.erase(window);
    }
    auto pending = std::make_shared<Pending>();
    pending->dialog = MakeDialog(request);
    messages_.push_back(pending);
    changed_ = true;
    wake_.Wake();
    answered_.wait(lock, [&] { return pending->answer.has_value() || cancelling_; });
    const winrt::Button answer = pending->answer.value_or(winrt::kCancel);
    return request.buttons & answer ? answer : winrt::kCancel;
}

void TerminalFrontEnd::Loop(std::promise<std::optional<std::string>> started) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        started.set_value(*Unusable());
        return;
    }
    screen_->terminal = newterm(nullptr, stdout, stdin);
    if (!screen_->terminal) {
        const char* term = std::getenv("TERM");
        started.set_value(term ? common::Tr("cannot start the terminal: unknown terminal type %s",
                                            std::string(term))
                               : common::Tr("cannot start the terminal: TERM is not set"));
        return;
    }
    set_term(screen_->terminal);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelayMs);
    nodelay(stdscr, TRUE);
    // A drawing goes out whole: curses would otherwise poll the keyboard every few lines of it
    // to put it off while keys wait, a system call each.
    typeahead(-1);
    // A terminal without a mouse reports none of these, and the keyboard does it all.
    mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON4_PRESSED | BUTTON5_PRESSED,
              nullptr);
    mouseinterval(kDoubleClickMs);
    screen_->colours.Start();
    {
        std::lock_guard lock(mutex_);
        screen_->running = true;
    }
    answered_.notify_all();
    CatchResize(wake_);
    started.set_value(std::nullopt);
    bool reading = true;
    while (!stopping_) {
        if (changed_.exchange(false))
            Draw();
        pollfd polled[2] = {{wake_.Descriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(polled, reading ? 2 : 1, -1) < 0)
            polled[1].revents = 0; // a signal (a resize): getch says which
        wake_.Drain();
        if (reading && !stopping_ && !ReadKeys(polled[1].revents)) {
            reading = false;
            if (input_ended_)
                input_ended_();
        }
    }
    ReleaseResize();
    {
        std::lock_guard lock(mutex_);
        screen_->running = false;
    }
    if (screen_->pad)
        delwin(screen_->pad);
    endwin();
    delscreen(screen_->terminal);
}

bool TerminalFrontEnd::ReadKeys(short events) {
    bool any = false;
    for (int code = getch(); code != ERR; code = getch()) {
        HandleKey(Decode(code));
        changed_ = true;
        any = true;
        screen_->keys_read = screen_->keys_read || code != KEY_RESIZE;
    }
    if (events & (POLLHUP | POLLERR | POLLNVAL))
        return false;
    // Readable with nothing to read: the end of the input.
    int waiting = 0;
    return any || !(events & POLLIN) ||
           (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0);
}

const WindowSnapshot* TerminalFrontEnd::ShownWindow(const Snapshots& snapshots, WindowId window) {
    const auto found = snapshots.find(window);
    return found != snapshots.end() && Shown(*found->second) ? found->second.get() : nullptr;
}

void TerminalFrontEnd::PickCurrentWindow(const Snapshots& snapshots,
                                         const std::vector<WindowId>& order) {
    Screen& screen = *screen_;
    const auto gone = [&](const auto& entry) { return !snapshots.contains(entry.first); };
    std::erase_if(screen.views, gone);
    std::erase_if(screen.raised, gone);
    // A window that came to the front since the last look (it opened, was shown again or made
    // itself the active window) takes the keys; F6 alone moves them elsewhere.
    std::uint64_t newest = 0;
    for (const WindowId id : order) {
        const auto found = snapshots.find(id);
        if (found == snapshots.end())
            continue;
        const WindowSnapshot& snapshot = *found->second;
        if (Shown(snapshot) && snapshot.raised > screen.raised[id] && snapshot.raised > newest) {
            newest = snapshot.raised;
            screen.current = id;
        }
        screen.raised[id] = snapshot.raised;
    }
    if (!ShownWindow(snapshots, screen.current)) {
        screen.current = 0;
        for (const WindowId id : order)
            if (const WindowSnapshot* shown = ShownWindow(snapshots, id);
                shown && (screen.current == 0 || shown->raised > newest)) {
                newest = shown->raised;
                screen.current = id;
            }
    }
    if (screen.current != 0)
        SyncView(*snapshots.at(screen.current), screen.views[screen.current]);
}

// Called on the terminal's thread without the lock; the views belong to that thread.
void TerminalFrontEnd::SendToCurrent(const std::vector<winrt::Input>& inputs) {
    for (const auto& input : inputs) {
        const std::uint64_t ticket = winrt::SendInput(screen_->current, input);
        WindowView& view = screen_->views[screen_->current];
        if (input.kind == winrt::InputKind::SelectRow && input.row == view.pending_row)
            view.pending_ticket = ticket;
    }
}

std::vector<std::string> TerminalFrontEnd::HostKeyLabels() const {
    std::vector<std::string> labels;
    for (const auto& host_key : host_keys_)
        labels.push_back(host_key.label);
    return labels;
}

void TerminalFrontEnd::Ask(winrt::MessageBoxRequest request,
                           std::function<std::vector<winrt::Input>(winrt::Button)> then) {
    auto pending = std::make_shared<Pending>();
    pending->dialog = MakeDialog(request);
    pending->whole_screen = !then;
    pending->then =
        then ? std::move(then) : [](winrt::Button) { return std::vector<winrt::Input>{}; };
    messages_.push_back(pending);
}

std::vector<winrt::Input> TerminalFrontEnd::MouseInput(const WindowSnapshot& snapshot,
                                                       WindowView& view) {
    Screen& screen = *screen_;
    MEVENT event{};
    if (getmouse(&event) != OK)
        return {};
    if (event.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
        Scroll(snapshot, view, event.bstate & BUTTON4_PRESSED ? -kWheelRows : kWheelRows);
        return {};
    }
    if (!(event.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)))
        return {};
    if (view.drop_open && screen.drop_box)
        return ChooseDropped(snapshot, view, ChoiceAt(*screen.drop_box, view, event.y, event.x));
    return InputForClick(snapshot, view, event.y - screen.window_area.top + screen.scroll_row,
                         event.x - screen.window_area.left,
                         (event.bstate & BUTTON1_DOUBLE_CLICKED) != 0);
}

void TerminalFrontEnd::HandleKey(Key key) {
    std::unique_lock lock(mutex_);
    Screen& screen = *screen_;
    if (key.code == KEY_RESIZE)
        return;
    if (!messages_.empty()) {
        auto pending = messages_.front();
        std::optional<winrt::Button> answer;
        if (key.code == KEY_MOUSE) {
            MEVENT event{};
            if (getmouse(&event) == OK && (event.bstate & BUTTON1_CLICKED))
                answer = DialogClick(pending->dialog, screen.dialog_area, event.y, event.x);
        } else {
            answer = DialogKey(pending->dialog, key);
        }
        if (!answer)
            return;
        pending->answer = answer;
        messages_.pop_front();
        answered_.notify_all();
        if (!pending->then)
            return;
        PickCurrentWindow(snapshots_, order_);
        const auto inputs = pending->then(*answer);
        lock.unlock();
        if (screen.current != 0)
            SendToCurrent(inputs);
        return;
    }
    // What the host said last belongs to what came before this key.
    status_.clear();
    for (const auto& host_key : host_keys_) {
        if (host_key.key == key) {
            // A menu hidden for now comes in front as it is shown again; one already shown, here.
            if (host_key.fronts_first_window && !order_.empty() &&
                ShownWindow(snapshots_, order_.front()))
                screen.current = order_.front();
            lock.unlock();
            host_key.action();
            return;
        }
    }
    PickCurrentWindow(snapshots_, order_);
    // Held by pointer: the snapshot stays whole after the lock is given up below.
    const std::shared_ptr<const WindowSnapshot> shown =
        screen.current != 0 ? snapshots_.at(screen.current) : nullptr;
    const bool typing = shown && IsEntry(shown->Control(screen.views[screen.current].focus));
    if (key.code == KEY_F(1) || (key.code == '?' && !key.alt && !typing)) {
        winrt::MessageBoxRequest help;
        help.caption = common::Tr("Keys");
        help.text = HelpBoxText(HostKeyLabels());
        Ask(help, nullptr);
        return;
    }
    if (key.code == KEY_F(6)) {
        std::vector<WindowId> ids;
        for (const WindowId id : order_)
            if (ShownWindow(snapshots_, id))
                ids.push_back(id);
        auto at = std::find(ids.begin(), ids.end(), screen.current);
        if (!ids.empty())
            screen.current = at == ids.end() || at + 1 == ids.end() ? ids.front() : *(at + 1);
        return;
    }
    if (!shown)
        return;
    const WindowSnapshot& snapshot = *shown;
    WindowView& view = screen.views[screen.current];
    std::vector<winrt::Input> inputs;
    if (key.code == kCtrlW && !key.alt && !typing) {
        // Closing the first window ends the session: that asks first.
        if (screen.current == order_.front()) {
            winrt::MessageBoxRequest question;
            question.caption = snapshot.title;
            question.text = common::Tr("Close the menu?");
            question.icon = winrt::Icon::Question;
            question.buttons = winrt::kYes | winrt::kNo;
            question.default_button = winrt::kNo;
            Ask(question, [](winrt::Button answer) {
                return answer == winrt::kYes
                           ? std::vector<winrt::Input>{winrt::Input::CloseWindow()}
                           : std::vector<winrt::Input>{};
            });
            return;
        }
        inputs.push_back(winrt::Input::CloseWindow());
    } else if (key.code == KEY_MOUSE) {
        inputs = MouseInput(snapshot, view);
    } else {
        inputs = InputForKey(snapshot, view, key);
    }
    lock.unlock();
    SendToCurrent(inputs);
}

KeyPlace TerminalFrontEnd::PlaceOfKeys(const Scene& scene) const {
    const Screen& screen = *screen_;
    if (scene.message)
        return KeyPlace::MessageBox;
    if (screen.current == 0)
        return KeyPlace::NoWindow;
    if (screen.current != scene.order.front())
        return KeyPlace::ProcedureWindow;
    const auto view = screen.views.find(screen.current);
    const auto* focused = scene.snapshots.at(screen.current)
                              ->Control(view == screen.views.end() ? 0 : view->second.focus);
    if (!focused)
        return KeyPlace::Button;
    switch (focused->kind) {
    case winrt::ControlKind::Entry:
        return KeyPlace::Entry;
    case winrt::ControlKind::TreeList:
        return KeyPlace::Tree;
    case winrt::ControlKind::DropList:
        return view->second.drop_open ? KeyPlace::OpenList : KeyPlace::DropList;
    default:
        return KeyPlace::Button;
    }
}

// The focused control's message (with the entry's text), the path of the tree's selected row
// while the tree has the keyboard or a search found that row, and what the host said last.
std::string TerminalFrontEnd::StatusText(const WindowSnapshot& snapshot, const WindowView& view,
                                         int columns, const std::string& status) const {
    constexpr std::string_view kBar = "  |  ";
    std::string hint;
    if (const auto* focused = snapshot.Control(view.focus))
        if (const auto* definition = winrt::DefinitionOf(snapshot, focused->number);
            definition && !winrt::StatusMessage(*definition).empty())
            hint = std::string(winrt::StatusMessage(*definition)) +
                   (IsEntry(focused) ? ": " + view.entry.text : "");
    const std::vector<std::string>* path = nullptr;
    for (const auto& control : snapshot.controls)
        if (control.kind == winrt::ControlKind::TreeList && !control.selected_path.empty() &&
            (control.number == view.focus || view.follow_selection))
            path = &control.selected_path;
    std::string head = hint;
    std::string tail = status.empty() ? "" : std::string(kBar) + status;
    if (path) {
        const int room = columns - Columns(head) - Columns(tail) -
                         (head.empty() ? 0 : static_cast<int>(Columns(kBar)));
        if (room > 0)
            head += (head.empty() ? "" : std::string(kBar)) + FittedPath(*path, room);
    }
    return head.empty() && !tail.empty() ? status : head + tail;
}

void TerminalFrontEnd::DrawWindow(const WindowSnapshot& snapshot, WindowView& view) {
    Screen& screen = *screen_;
    const CellBox cells = WindowCells(*snapshot.definition);
    if (!screen.pad || screen.pad_rows != cells.rows || screen.pad_columns != cells.columns) {
        if (screen.pad)
            delwin(screen.pad);
        screen.pad = newpad(cells.rows, cells.columns);
        screen.pad_rows = cells.rows;
        screen.pad_columns = cells.columns;
    }
    if (!screen.pad)
        return;
    PaintWindow(screen.pad, snapshot, view, screen.colours);
    const int shown_rows = std::min(std::max(0, LINES - kChromeRows), cells.rows);
    const int shown_columns = std::min(COLS, cells.columns);
    screen.window_area = {1, 0, shown_rows, shown_columns};
    screen.scroll_row = 0;
    if (shown_rows < cells.rows)
        screen.scroll_row =
            std::clamp(RowOfInterest(snapshot, view) - shown_rows / 2, 0, cells.rows - shown_rows);
    if (shown_rows > 0 && shown_columns > 0)
        copywin(screen.pad, stdscr, screen.scroll_row, 0, 1, 0, shown_rows, shown_columns - 1,
                FALSE);

    // The open list is drawn over the window, inside the rows the terminal has.
    screen.drop_box.reset();
    const auto* focused = snapshot.Control(view.focus);
    const auto* definition = focused ? winrt::DefinitionOf(snapshot, focused->number) : nullptr;
    if (view.drop_open && definition && focused->kind == winrt::ControlKind::DropList) {
        CellBox field = ControlCells(*definition);
        field.row += screen.window_area.top - screen.scroll_row;
        screen.drop_box =
            PlaceDropBox(field, winrt::DroppedRows(*definition),
                         static_cast<int>(focused->choices.size()), screen.window_area);
        if (screen.drop_box) {
            FollowDropCursor(view, screen.drop_box->shown);
            PaintDropBox(stdscr, *screen.drop_box, *focused, view, screen.colours,
                         definition->background == -1 ? 0xFFFFFF : definition->background);
        }
    }
}

TerminalFrontEnd::Scene TerminalFrontEnd::TakeScene() {
    std::lock_guard lock(mutex_);
    return {snapshots_, order_, messages_.empty() ? nullptr : messages_.front(), status_};
}

void TerminalFrontEnd::Draw() {
    const Scene scene = TakeScene();
    Screen& screen = *screen_;
    PickCurrentWindow(scene.snapshots, scene.order);
    // "No window is shown" would only flash before the first window.
    if (!screen.drawn && screen.current == 0 && !scene.message && !screen.keys_read)
        return;
    screen.drawn = true;
    erase();
    // The cursor shows only where the focused control takes typing; it is switched once per
    // drawing, and only when that changes, since each switch is written to the terminal at once.
    bool cursor_shown = false;
    const auto show = [&cursor_shown] {
        if (!cursor_shown)
            curs_set(0);
        refresh();
        if (cursor_shown)
            curs_set(1);
    };
    if (COLS < kSmallestColumns || LINES < kSmallestRows) {
        const std::string message = common::Tr("Terminal %dx%d is too small: %dx%d at least", COLS,
                                               LINES, kSmallestColumns, kSmallestRows);
        const auto lines = Wrapped(message, std::max(1, COLS));
        for (int i = 0; i < LINES && i < static_cast<int>(lines.size()); ++i)
            mvaddstr(i, 0, Head(lines[static_cast<std::size_t>(i)], COLS).c_str());
        show();
        return;
    }
    const attr_t line_attribute = screen.colours.Attribute(kLineForeground, kLineBackground);
    const attr_t title_attribute =
        screen.colours.Attribute(kTitleForeground, kTitleBackground) | A_BOLD;
    PutLine(LINES - 1, HelpLine(PlaceOfKeys(scene), HostKeyLabels(), COLS), line_attribute);
    if (screen.current == 0) {
        PutLine(0, " " + common::Tr("No window is shown"), title_attribute);
        // How to get a window back: the host's keys, in the middle of the screen.
        std::string keys;
        for (const auto& label : HostKeyLabels())
            keys += (keys.empty() ? "" : "   ") + label;
        mvaddstr(LINES / 2 - 1, 0, Centred(common::Tr("No window is shown."), COLS).c_str());
        mvaddstr(LINES / 2, 0, Centred(keys, COLS).c_str());
        PutLine(LINES - 2, scene.status, line_attribute);
    } else {
        const WindowSnapshot& snapshot = *scene.snapshots.at(screen.current);
        WindowView& view = screen.views[screen.current];
        int number = 0, count = 0;
        for (const WindowId id : scene.order) {
            if (!ShownWindow(scene.snapshots, id))
                continue;
            ++count;
            if (id == screen.current)
                number = count;
        }
        std::string title =
            " " + snapshot.title + "   [" + common::Tr("window %d of %d", number, count) + "]";
        const CellBox cells = WindowCells(*snapshot.definition);
        const bool small = LINES - kChromeRows < cells.rows || COLS < cells.columns;
        attr_t title_shown = title_attribute;
        if (small) {
            // The status line is the focused control's: the size warning takes the title line,
            // before the title when both do not fit.
            const std::string warning =
                common::Tr("Terminal %dx%d is smaller than the window (%dx%d)", COLS, LINES,
                           cells.columns, cells.rows + kChromeRows);
            const std::string full = common::Tr("%s: the view follows the focus", warning);
            if (Columns(title) + 3 + Columns(full) <= COLS)
                title += "   " + full;
            else if (Columns(title) + 3 + Columns(warning) <= COLS)
                title += "   " + warning;
            else
                title = " " + warning + " │" + title;
            title_shown = screen.colours.Attribute(kLineForeground, kWarningBackground) | A_BOLD;
        }
        PutLine(0, title, title_shown);
        DrawWindow(snapshot, view);
        PutLine(LINES - 2, StatusText(snapshot, view, COLS, scene.status), line_attribute);
        if (!scene.message && !view.drop_open) {
            if (const auto cursor = CursorCell(snapshot, view)) {
                const int row = cursor->first - screen.scroll_row + screen.window_area.top;
                if (row >= screen.window_area.top &&
                    row < screen.window_area.top + screen.window_area.rows &&
                    cursor->second < screen.window_area.columns) {
                    move(row, cursor->second);
                    cursor_shown = true;
                }
            }
        }
    }
    if (scene.message) {
        const auto& pending = *scene.message;
        screen.dialog_area = pending.whole_screen || screen.current == 0
                                 ? ScreenArea{0, 0, LINES, COLS}
                                 : screen.window_area;
        // A box needs its frame, a line and its buttons: a smaller window lends it the screen.
        if (screen.dialog_area.rows < 5 || screen.dialog_area.columns < 20)
            screen.dialog_area = {0, 0, LINES, COLS};
        PaintDialog(stdscr, pending.dialog, screen.colours, screen.dialog_area);
    }
    show();
}

} // namespace terminal
