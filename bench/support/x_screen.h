// A display of its own (Xvfb) and a watch on its screen, for timing what a desktop program shows:
// when its window is mapped, when drawing on the screen has begun and paused, and keys sent to it
// as a keyboard would (XTest).
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/anchored.h"

extern char** environ;

namespace bench {

// Xvfb, found on the PATH, on a display number no other server holds, stopped with the object.
class OwnDisplay {
  public:
    OwnDisplay() {
        for (int attempt = 0; attempt < 5 && name_.empty(); ++attempt)
            TryNumber(200 + (static_cast<int>(getpid()) * 7 + attempt * 131) % 700);
    }
    ~OwnDisplay() { Stop(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // ":N", or empty when Xvfb could not be started.
    const std::string& Name() const { return name_; }

  private:
    // Starts Xvfb on the number and waits until it answers; gives up when it ends first.
    void TryNumber(int number) {
        const std::string name = ":" + std::to_string(number);
        std::vector<std::string> words = {"Xvfb",    name, "-nolisten",   "tcp",
                                          "-screen", "0",  "1280x1024x24"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const bool spawned =
            posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!spawned) {
            pid_ = -1;
            return;
        }
        for (int tries = 0; tries < 100; ++tries) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            if (Display* display = XOpenDisplay(name.c_str())) {
                XCloseDisplay(display);
                name_ = name;
                return;
            }
            usleep(50000);
        }
        Stop();
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string name_;
};

// Watches the whole screen: windows mapped on it and every drawing on it.
class ScreenWatch {
  public:
    explicit ScreenWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        int error_base = 0;
        if (!display_ || !XDamageQueryExtension(display_, &damage_event_, &error_base))
            return;
        root_ = DefaultRootWindow(display_);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        damage_ = XDamageCreate(display_, root_, XDamageReportRawRectangles);
        XSync(display_, False);
        ready_ = true;
    }
    ~ScreenWatch() {
        if (display_)
            XCloseDisplay(display_);
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool Ready() const { return ready_; }

    // Forgets what happened on the screen until it has been still for the time given.
    void Settle(std::chrono::milliseconds still) {
        while (NextEvent(still)) {
        }
        mapped_ = None;
    }
    // The top-level window mapped next, or None on time-out.
    Window WaitMapped(std::chrono::milliseconds time_out) {
        const auto until = Clock::now() + time_out;
        while (mapped_ == None && Clock::now() < until)
            if (!NextEvent(Left(until)))
                break;
        return mapped_;
    }
    // When the last drawing happened, once drawing has begun and then paused for the time given;
    // nothing when none begins within the time-out.
    std::optional<Clock::time_point> WaitPainted(std::chrono::milliseconds still,
                                                 std::chrono::milliseconds time_out) {
        const auto until = Clock::now() + time_out;
        last_drawing_.reset();
        while (!last_drawing_ && Clock::now() < until)
            if (!NextEvent(Left(until)))
                return std::nullopt;
        while (NextEvent(still)) {
        }
        return last_drawing_;
    }
    // Gives the window the keyboard and presses the key, with Alt when asked.
    void Press(Window window, KeySym key, bool alt) {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        const KeyCode alt_code = XKeysymToKeycode(display_, XK_Alt_L);
        const KeyCode code = XKeysymToKeycode(display_, key);
        if (alt)
            XTestFakeKeyEvent(display_, alt_code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (alt)
            XTestFakeKeyEvent(display_, alt_code, False, CurrentTime);
        XFlush(display_);
    }
    // Types plain letters into the window, one key each.
    void Type(Window window, const std::string& letters) {
        for (const char letter : letters)
            Press(window, static_cast<KeySym>(letter), false);
    }

  private:
    static std::chrono::milliseconds Left(Clock::time_point until) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    }
    // Handles one event, waiting at most the time given for it; false on time-out.
    bool NextEvent(std::chrono::milliseconds wait) {
        if (!XPending(display_)) {
            pollfd ready{ConnectionNumber(display_), POLLIN, 0};
            if (wait.count() <= 0 || poll(&ready, 1, static_cast<int>(wait.count())) <= 0 ||
                !XPending(display_))
                return false;
        }
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && event.xmap.event == root_ && !event.xmap.override_redirect)
            mapped_ = event.xmap.window;
        else if (event.type == damage_event_ + XDamageNotify)
            last_drawing_ = Clock::now();
        return true;
    }

    Display* display_;
    int damage_event_ = 0;
    Window root_ = None;
    Damage damage_ = None;
    bool ready_ = false;
    Window mapped_ = None;
    std::optional<Clock::time_point> last_drawing_;
};

} // namespace bench
