// The terminal thread: it reads keys and mouse clicks, turns them into input for the window in
// front, and redraws whenever a window published a new snapshot or a message box is waiting.
#include "frontends/terminal/terminal_front_end.h"

#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "frontends/terminal/cell_layout.h"
#include "frontends/terminal/colour_pairs.h"
#include "frontends/terminal/message_dialog.h"
#include "frontends/terminal/text_fit.h"
#include "frontends/terminal/window_controller.h"
#include "frontends/terminal/window_painter.h"
#include "runtime/runtime_control.h"

namespace terminal {
namespace {

using winrt::WindowId;
using winrt::WindowSnapshot;

constexpr int kPollMs = 40;
constexpr int kEscapeDelayMs = 25;
constexpr int kDoubleClickMs = 300;
constexpr int kEscape = 27;
constexpr int kCtrlW = 23;
constexpr int kChromeRows = 3; // title line above the window, status and help lines below
constexpr std::int32_t kTitleForeground = 0xFFFFFF;
constexpr std::int32_t kTitleBackground = 0x800000;
constexpr std::int32_t kLineForeground = 0x000000;
constexpr std::int32_t kLineBackground = 0xC8D0D4;
constexpr std::int32_t kWarningBackground = 0x00FFFF;

const std::string kFrontEndHelp = "Tab move  Enter accept  +/- open/close  Alt+letter button  "
                                  "F11/F12 for Alt+F11/Alt+F12  F6 next window  ^W close";

// What the status line says about a focused control: its status message, else its tip, else the
// tip its list format carries (Q'...').
std::string HintOf(const winrt::ControlDefinition& control) {
    if (!control.status_message.empty())
        return std::string(control.status_message);
    if (!control.tip.empty())
        return std::string(control.tip);
    const auto start = control.format.find("Q'");
    if (start == std::string_view::npos)
        return {};
    const auto end = control.format.find('\'', start + 2);
    return std::string(control.format.substr(start + 2, end - start - 2));
}

bool Shown(const WindowSnapshot& snapshot) {
    return snapshot.opened && !snapshot.hidden;
}

// Alt+F11 and Alt+F12 arrive as ESC before the key, or as the terminal's F59 and F60.
int WithoutAlt(int code) {
    return code == KEY_F(59) ? KEY_F(11) : code == KEY_F(60) ? KEY_F(12) : code;
}

Key Decode(int code) {
    if (code != kEscape)
        return {WithoutAlt(code), WithoutAlt(code) != code};
    nodelay(stdscr, TRUE);
    const int next = getch();
    timeout(kPollMs);
    if (next == ERR)
        return {kEscape, false};
    return {WithoutAlt(next), true};
}

void PutLine(int row, const std::string& text, attr_t attribute) {
    attrset(attribute);
    mvaddstr(row, 0, Head(text, COLS).c_str());
    const int used = std::min(COLS, Columns(text));
    if (used < COLS)
        mvaddstr(row, used, std::string(static_cast<std::size_t>(COLS - used), ' ').c_str());
    attrset(A_NORMAL);
}

} // namespace

struct TerminalFrontEnd::Pending {
    MessageDialog dialog;
    std::optional<winrt::Button> answer;
};

struct TerminalFrontEnd::Screen {
    SCREEN* terminal = nullptr;
    ColourPairs colours;
    std::map<WindowId, WindowView> views;
    std::map<WindowId, bool> shown;
    WindowId current = 0;
    WINDOW* pad = nullptr;
    int pad_rows = 0, pad_columns = 0;
    int scroll_row = 0; // first window row on screen
    bool running = false;
};

TerminalFrontEnd::TerminalFrontEnd(std::vector<HostKey> host_keys)
    : host_keys_(std::move(host_keys)), screen_(std::make_unique<Screen>()) {}

TerminalFrontEnd::~TerminalFrontEnd() {
    Stop();
}

std::optional<std::string> TerminalFrontEnd::Unusable() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return "cannot start the terminal: standard input and output are not a terminal";
    return std::nullopt;
}

std::optional<std::string> TerminalFrontEnd::Start() {
    std::promise<std::optional<std::string>> started;
    auto result = started.get_future();
    // The thread owns the promise: this frame may be gone before set_value has returned.
    thread_ =
        std::thread([this, started = std::move(started)]() mutable { Loop(std::move(started)); });
    auto failure = result.get();
    if (failure) {
        thread_.join();
        return failure;
    }
    winrt::control::InstallFrontEnd(this);
    installed_ = true;
    return std::nullopt;
}

void TerminalFrontEnd::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& pending : messages_)
            pending->answer = winrt::kCancel;
        messages_.clear();
    }
    answered_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (installed_) {
        winrt::control::InstallFrontEnd(nullptr);
        installed_ = false;
    }
}

void TerminalFrontEnd::SetStatus(std::string text) {
    std::lock_guard lock(mutex_);
    status_ = std::move(text);
    changed_ = true;
}

void TerminalFrontEnd::Publish(std::shared_ptr<const WindowSnapshot> snapshot) {
    std::lock_guard lock(mutex_);
    const WindowId id = snapshot->id;
    if (!snapshots_.contains(id))
        order_.push_back(id);
    snapshots_[id] = std::move(snapshot);
    changed_ = true;
}

void TerminalFrontEnd::WindowClosed(WindowId window) {
    std::lock_guard lock(mutex_);
    snapshots_.erase(window);
    std::erase(order_, window);
    changed_ = true;
}

winrt::Button TerminalFrontEnd::AskMessage(const winrt::MessageBoxRequest& request) {
    std::unique_lock lock(mutex_);
    if (stopping_ || !screen_->running)
        return winrt::kCancel;
    auto pending = std::make_shared<Pending>();
    pending->dialog = MakeDialog(request);
    messages_.push_back(pending);
    changed_ = true;
    answered_.wait(lock, [&] { return pending->answer.has_value() || stopping_; });
    const winrt::Button answer = pending->answer.value_or(winrt::kCancel);
    return request.buttons & answer ? answer : winrt::kCancel;
}

void TerminalFrontEnd::Loop(std::promise<std::optional<std::string>> started) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        started.set_value(
            "cannot start the terminal: standard input and output are not a terminal");
        return;
    }
    screen_->terminal = newterm(nullptr, stdout, stdin);
    if (!screen_->terminal) {
        const char* term = std::getenv("TERM");
        started.set_value("cannot start the terminal: unknown terminal type " +
                          std::string(term ? term : "(TERM not set)"));
        return;
    }
    set_term(screen_->terminal);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelayMs);
    timeout(kPollMs);
    mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED, nullptr);
    mouseinterval(kDoubleClickMs);
    screen_->colours.Start();
    {
        std::lock_guard lock(mutex_);
        screen_->running = true;
    }
    started.set_value(std::nullopt);
    while (!stopping_) {
        const int code = getch();
        if (code != ERR) {
            HandleKey(Decode(code));
            changed_ = true;
        }
        if (changed_.exchange(false) && !stopping_)
            Draw();
    }
    {
        std::lock_guard lock(mutex_);
        screen_->running = false;
    }
    if (screen_->pad)
        delwin(screen_->pad);
    endwin();
    delscreen(screen_->terminal);
}

void TerminalFrontEnd::PickCurrentWindow() {
    Screen& screen = *screen_;
    const auto gone = [&](const auto& entry) { return !snapshots_.contains(entry.first); };
    std::erase_if(screen.views, gone);
    std::erase_if(screen.shown, gone);
    for (const WindowId id : order_) {
        const bool shown = Shown(*snapshots_.at(id));
        if (shown && !screen.shown[id])
            screen.current = id;
        screen.shown[id] = shown;
    }
    const auto current = snapshots_.find(screen.current);
    if (current == snapshots_.end() || !Shown(*current->second)) {
        screen.current = 0;
        for (const WindowId id : order_)
            if (Shown(*snapshots_.at(id)))
                screen.current = id;
    }
    if (screen.current != 0)
        SyncView(*snapshots_.at(screen.current), screen.views[screen.current]);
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

void TerminalFrontEnd::HandleKey(Key key) {
    std::unique_lock lock(mutex_);
    Screen& screen = *screen_;
    if (!messages_.empty()) {
        auto& pending = messages_.front();
        std::optional<winrt::Button> answer;
        if (key.code == KEY_MOUSE) {
            MEVENT event{};
            if (getmouse(&event) == OK && (event.bstate & BUTTON1_CLICKED))
                answer = DialogClick(pending->dialog, LINES, COLS, event.y, event.x);
        } else {
            answer = DialogKey(pending->dialog, key);
        }
        if (answer) {
            pending->answer = answer;
            messages_.pop_front();
            answered_.notify_all();
        }
        return;
    }
    for (const auto& host_key : host_keys_) {
        if (host_key.key == key) {
            lock.unlock();
            host_key.action();
            return;
        }
    }
    PickCurrentWindow();
    if (key.code == KEY_F(6)) {
        std::vector<WindowId> shown;
        for (const WindowId id : order_)
            if (Shown(*snapshots_.at(id)))
                shown.push_back(id);
        auto at = std::find(shown.begin(), shown.end(), screen.current);
        if (!shown.empty())
            screen.current = at == shown.end() || at + 1 == shown.end() ? shown.front() : *(at + 1);
        return;
    }
    if (screen.current == 0)
        return;
    const WindowSnapshot& snapshot = *snapshots_.at(screen.current);
    WindowView& view = screen.views[screen.current];
    std::vector<winrt::Input> inputs;
    if (key.code == kCtrlW) {
        inputs.push_back(winrt::Input::CloseWindow());
    } else if (key.code == KEY_MOUSE) {
        MEVENT event{};
        if (getmouse(&event) == OK && (event.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)))
            inputs = InputForClick(snapshot, view, event.y - 1 + screen.scroll_row, event.x,
                                   (event.bstate & BUTTON1_DOUBLE_CLICKED) != 0);
    } else if (key.code != KEY_RESIZE) {
        inputs = InputForKey(snapshot, view, key);
    }
    lock.unlock();
    SendToCurrent(inputs);
}

void TerminalFrontEnd::Draw() {
    std::lock_guard lock(mutex_);
    Screen& screen = *screen_;
    PickCurrentWindow();
    erase();
    curs_set(0);
    const attr_t line_attribute = screen.colours.Attribute(kLineForeground, kLineBackground);
    const attr_t title_attribute =
        screen.colours.Attribute(kTitleForeground, kTitleBackground) | A_BOLD;
    // The host's keys first: a narrow terminal cuts the line at its right end.
    std::string help;
    for (const auto& host_key : host_keys_)
        help += host_key.label + "  ";
    help += kFrontEndHelp;
    PutLine(LINES - 1, help, line_attribute);
    std::string status = status_;
    if (screen.current == 0) {
        PutLine(0, " No window is shown", title_attribute);
        PutLine(LINES - 2, status, line_attribute);
        refresh();
        return;
    }
    const WindowSnapshot& snapshot = *snapshots_.at(screen.current);
    const WindowView& view = screen.views[screen.current];
    int number = 0, count = 0;
    for (const WindowId id : order_) {
        if (!Shown(*snapshots_.at(id)))
            continue;
        ++count;
        if (id == screen.current)
            number = count;
    }
    PutLine(0,
            " " + snapshot.title + "   [window " + std::to_string(number) + " of " +
                std::to_string(count) + "]",
            title_attribute);

    const CellBox cells = WindowCells(*snapshot.definition);
    if (!screen.pad || screen.pad_rows != cells.rows || screen.pad_columns != cells.columns) {
        if (screen.pad)
            delwin(screen.pad);
        screen.pad = newpad(cells.rows, cells.columns);
        screen.pad_rows = cells.rows;
        screen.pad_columns = cells.columns;
    }
    PaintWindow(screen.pad, snapshot, view, screen.colours);
    const int room_rows = std::max(0, LINES - kChromeRows);
    const int shown_rows = std::min(room_rows, cells.rows);
    const int shown_columns = std::min(COLS, cells.columns);
    screen.scroll_row = 0;
    if (shown_rows < cells.rows)
        screen.scroll_row =
            std::clamp(RowOfInterest(snapshot, view) - shown_rows / 2, 0, cells.rows - shown_rows);
    if (shown_rows > 0 && shown_columns > 0)
        copywin(screen.pad, stdscr, screen.scroll_row, 0, 1, 0, shown_rows, shown_columns - 1,
                FALSE);

    const auto* focused = snapshot.Control(view.focus);
    for (const auto& control : snapshot.definition->controls) {
        const std::string hint = HintOf(control);
        if (focused && control.number == focused->number && !hint.empty())
            status = hint +
                     (focused->kind == winrt::ControlKind::Entry ? ": " + view.entry_text : "") +
                     (status.empty() ? "" : "  |  " + status);
    }
    if (shown_rows < cells.rows || shown_columns < cells.columns) {
        PutLine(LINES - 2,
                "Terminal " + std::to_string(COLS) + "x" + std::to_string(LINES) +
                    " is smaller than the window (" + std::to_string(cells.columns) + "x" +
                    std::to_string(cells.rows + kChromeRows) + "): the view follows the focus",
                screen.colours.Attribute(kLineForeground, kWarningBackground) | A_BOLD);
    } else {
        PutLine(LINES - 2, status, line_attribute);
    }

    if (!messages_.empty()) {
        PaintDialog(stdscr, messages_.front()->dialog, screen.colours, LINES, COLS);
    } else if (const auto cursor = CursorCell(snapshot, view)) {
        const int row = cursor->first - screen.scroll_row + 1;
        if (row >= 1 && row <= shown_rows && cursor->second < shown_columns) {
            move(row, cursor->second);
            curs_set(1);
        }
    }
    refresh();
}

} // namespace terminal
