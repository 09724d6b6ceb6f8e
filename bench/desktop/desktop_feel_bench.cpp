// What a person feels at the desktop, on a display of its own (Xvfb): kevo-host from its start to
// its window painted, and from search Enter and Alt+E to the repaint, each beside a minimal Qt
// program (a main window with a tree of the same rows) started and sent the same keys, the two run
// alternately; and, beside the same program, the floor under the start. "Painted" is the last
// drawing on the screen before it stays still for 50 ms. Targets: start at most 1.15 times the
// anchor, search Enter at most 1.2. Skipped, with the reason, where Xvfb cannot be started (it is
// looked for on the PATH).
//
// Start, not reached: 1.88 at first. Removed since: a second layout and paint (the frame shows
// with the menu's panel in it, or after 250 ms without it); the theme lookup of the rows' icon
// (about 9 ms, for an icon no row of this menu shows, now looked up when a row needs it) and of
// the panel's icon (set when the panel floats); the search for a global menu, which on a display
// without a session bus tries to launch one (about 5 ms); fontconfig's configuration, parsed at
// its first use (5-8 ms in a C program here), read on a thread of its own while the application
// object is made (1.44-1.55 against 1.52-1.64 in four alternate runs); the session bus connected
// on a thread of its own while the frame is built (below). Tried and not kept, none
// distinguishable from the runs' spread: accessibility started while the menu opens instead of
// when the event loop starts (1.49-1.59 against 1.54-1.69); a bus address that fails at once,
// given to both programs (1.49-1.64); the frame never activated (1.52-1.87 against 1.57-1.73);
// the project's libraries binding their own functions when linked (1.43-1.83 against
// 1.47-1.66); the fonts' configuration read from the top of main, beside settings, store,
// sign-in and the module, which then took 5.2-13.6 ms (medians 1.51-1.54 against 1.50-1.60).
// Left, each below the spread: the GIF and JPEG image plugins (with libjpeg), loaded when the
// menu bar asks the style for its extension button's icon (0.7 ms in a Qt program that builds a
// menu bar), and curses, which this program links for the terminal (0.4 ms at an empty start).
// Earlier profiles: one start of each under perf (cpu-clock, 20 kHz), this program 3330 samples
// against the anchor's 1869, 880 against 393 in the dynamic linker (107 mapped objects against
// 70), 1480 against 940 in the kernel; starts that end at once with a usage error (medians of
// 31): kevo-host 4.3-6.6 ms, kevo-host-desktop 17-21, a program that only maps Qt Widgets'
// libraries 17.5-19, /bin/true 1.3-2.1; a bus address that fails at once took the host from about
// 105 to 85 ms and the anchor from 65 to 60.
// Where the time goes, from timestamps put in the host (medians of ten starts on the benchmark's
// display, ms from the spawn, load average about 1): kevo-host's main 4.1-4.5, kevo-host-desktop's
// main 19-21 (the anchor's 11.2); settings, store and sign-in 1.7, the module 2.8; the application
// object from 23-26, 16 long (the anchor's 13.4); the frame 3.6 (its icon 0.7, menus 1.2, the
// status line and the rest 1.4); then, the event loop started and the menu's first snapshots
// published 0.2-0.4 later, 4.2-4.5 until the loop handles them: the main thread waits for Qt's
// accessibility, whose connection to the session bus, where none runs, forks and fails to start a
// bus launcher (under strace; the anchor makes the same attempt while it builds its window). The
// menu's window built from its snapshot 3.2 (its font 0.3, the font's metrics 0.4, the tree 1.0
// with 0.5 of it its cursor, the other controls 1.1), put in the dock 0.2, the snapshot shown in
// it 1.8; the frame shown 3.4, exposed 0.5 later, its first paint 2.2 after that and 2.6 long (the
// sheet's frame 0.9, the first button 0.6-0.9, half of it under perf its text drawn in the panel's
// font, the menu bar 0.3; the anchor's whole paint 0.1), then all of it painted again; the last
// drawing 9-11 ms after the frame was shown (the anchor's 2.2). The handover: kevo-host
// --version 6.3 ms, kevo-host-desktop --version 21.7, /bin/true 1.5 (medians of 30 starts, no
// display): Qt's libraries cost the desktop program about 15 ms before main however it is started,
// and a front end loaded into kevo-host would save only what kevo-host-desktop repeats of
// kevo-host's start (C++ runtime, SQLite, curses, the project's libraries): not done. The module
// loaded on a thread beside the application object: not tried (2.8 ms, and the dynamic loader's
// lock would hold the application object's loading of the platform plugin). Kept: the session bus
// connected on a thread started once the application object is made, so that the accessibility
// finds the connection made, or refused, when the loop starts (then about 0.4 from the loop's start
// to the snapshots handled). 14 alternate runs of the build before and this one (load average
// 0.4-1.7): 1.34-1.48, median 1.42 (63-89 ms, the anchor 43-66), against 1.42-1.54, median 1.49
// (64-97 ms); lower in 11 of the 14 pairs. With the connection waited for before the loop starts (a
// thread left running would outlive a process that a lost display ends), ten more alternate pairs
// while other builds ran (load average 2.4-5.7): 1.33-1.62, median 1.43, against 1.36-1.55,
// median 1.47; lower in 8 of 10. Tried and not kept: the second paint. show() posts each widget an
// update and the layouts their requests, which are delivered after the expose is painted, the frame
// being shown while the loop dispatches the menu's snapshot. Delivered right after show(), the
// first paint has them all and the second draws only what changes as the frame takes the keyboard
// (the search field, the status line, the dock's separator, the tree's viewport), but the figure
// stays (1.38-1.48 against 1.38-1.53, six alternate pairs): the last drawing, however small, waits
// 2-3 ms for the X server to finish the first frame. With the frame also made active on Qt's side
// before its first paint (QApplication::setActiveWindow), the keyboard's changes are in the first
// paint, yet the pointer entering the window and the tree's delayed layout still redraw the
// separator and the tree (1.40-1.49 against 1.44-1.49, three pairs). Search Enter: 1.88-2.04 (8 ms
// against 4.3) while the row found, which lies in closed branches, was brought into view one branch
// at a time, each a round trip to the menu's thread and a repaint. Now the desktop asks the window
// once to open every branch above it and skips the publication whose tree cannot show the row, so
// the tree is rebuilt and drawn once; and a new text on the status line no longer lays out and
// paints the whole frame again (it took about 1.2 ms after the tree's paint). 1.16-1.37 over eleven
// runs (4.5-5.5 ms against 3.6-4.5, load average 7-57), eight of them at 1.16-1.25: the target is
// met in some runs, not in all. Timestamps of what is left (ms from the key): the key reaches the
// entry (about 1, the anchor pays it too), the module's search (0.7), the request's round trip to
// the menu's thread (0.2), the tree's rows rebuilt (0.4), the tree and the status line painted
// (1.2, then 0.6 until drawn). Floor (BM_DesktopFloorStartToPainted,
// bench/desktop/qt_frame_floor.cpp): the anchor with what this window cannot do without, built from
// plain Qt widgets: the module and its libraries loaded as the host loads them, the menu bar with
// the same menus, the status bar with its two labels, the procedures' area, the panel docked at the
// left with its sheet, field, list, buttons and their images, the tree in the window's fonts, and
// the keyboard taken. Above the target alone: 1.26-1.38 (61-67 ms against 47-51, load average
// 9-18), the host 1.44-1.55 in the same runs; its parts left out one at a time (two runs of two
// repetitions, load average 9-10), against 1.23-1.30 for the whole: without the panel 1.07-1.15,
// without the module 1.17-1.26, without taking the keyboard 1.30-1.31. What the panel costs, from
// timestamps put in the floor (three starts): built in 3.2-3.5 ms (its font 0.4-0.7, the tree with
// the classic style 1.1-1.3, the tree's cursor 0.3, its rows 0.4, the three buttons with their
// images 0.2-0.3), the frame shown in 2.7-4.1 (the controls polished and laid out), painted
// in 4.6-6.5 from the first widget to the last (the sheet's frame 0.8-1.6, the first button
// 0.8-1.2, the menu bar 0.2-0.45); before the panel, the menu bar and status bar took 10-11 ms, the
// fonts' first use, which the host reads ahead. So the panel costs its controls themselves, built,
// polished and drawn in Fusion's style and the window's fonts, none of it large alone; its images
// are read in 0.3 ms together.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/anchored.h"
#include "bench/support/x_screen.h"

extern char** environ;

namespace {

using std::chrono::milliseconds;
constexpr milliseconds kStill{50}, kTimeOut{10000};
constexpr char kAnchorName[] = "a Qt main window with a tree of the same rows";

enum class Program { Host, Anchor, Floor };

// A program started on the display, ended with the object.
class Started {
  public:
    Started(const std::vector<std::string>& command, const std::vector<std::string>& variables) {
        std::vector<std::string> words = command, settings = variables;
        for (char** variable = environ; *variable; ++variable)
            if (std::string_view(*variable).substr(0, 8) != "DISPLAY=")
                settings.emplace_back(*variable);
        std::vector<char*> argv, envp;
        for (std::string& word : words)
            argv.push_back(word.data());
        for (std::string& setting : settings)
            envp.push_back(setting.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Started() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

  private:
    pid_t pid_ = -1;
};

// The display, its watch, the host's own folder and the rows the anchor shows.
class DesktopFixture {
  public:
    DesktopFixture()
        : folder_(std::filesystem::temp_directory_path() /
                  ("kevo-desktop-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_ / "home");
        const std::string ini = (folder_ / "kevo.ini").string(),
                          rows = (folder_ / "rows.txt").string(),
                          home = (folder_ / "home").string();
        std::ofstream(ini) << "[kevo]\ndatabase=" << (folder_ / "kevo.db").string()
                           << "\nlog=" << (folder_ / "kevo-host.log").string() << "\n";
        host_ = {KEVO_HOST_PATH, "--ini", ini};
        anchor_ = {KEVO_QT_ANCHOR_PATH, rows};
        floor_ = {KEVO_QT_FLOOR_PATH, rows, KEVO_IMAGE_DIR};
        const std::string list = std::string(KEVO_HOST_PATH) + " print-menu --ini " + ini + " > " +
                                 rows + " 2>/dev/null";
        printed_ = std::system(list.c_str()) == 0;
        if (!display_.Name().empty()) {
            watch_.emplace(display_.Name());
            variables_ = {
                "DISPLAY=" + display_.Name(), "QT_QPA_PLATFORM=xcb",    "HOME=" + home,
                "XDG_DATA_HOME=" + home,      "XDG_STATE_HOME=" + home, "XDG_CONFIG_HOME=" + home,
                "XDG_RUNTIME_DIR=" + home};
        }
    }
    ~DesktopFixture() { std::filesystem::remove_all(folder_); }

    std::optional<std::string> Unavailable() const {
        if (!printed_)
            return "cannot run kevo-host print-menu";
        if (display_.Name().empty())
            return "Xvfb cannot be started here";
        if (!watch_->Ready())
            return "the display offers no Damage extension";
        return std::nullopt;
    }

    // Starts the program and waits for its window painted: the seconds that took, or 0.
    double StartToPainted(Program which, std::optional<Started>& program, Window& window) {
        watch_->Settle(kStill);
        const bench::Clock::time_point start = bench::Clock::now();
        program.emplace(which == Program::Host     ? host_
                        : which == Program::Anchor ? anchor_
                                                   : floor_,
                        variables_);
        window = watch_->WaitMapped(kTimeOut);
        const auto painted = window ? watch_->WaitPainted(kStill, kTimeOut) : std::nullopt;
        return painted ? bench::SecondsBetween(start, *painted) : 0;
    }
    // Presses the key in the window and waits for the repaint: the seconds that took, or 0.
    double KeyToRepaint(Window window, KeySym key, bool alt) {
        watch_->Settle(kStill);
        const bench::Clock::time_point start = bench::Clock::now();
        watch_->Press(window, key, alt);
        const auto painted = watch_->WaitPainted(kStill, kTimeOut);
        return painted ? bench::SecondsBetween(start, *painted) : 0;
    }
    void Type(Window window, const std::string& letters) { watch_->Type(window, letters); }

  private:
    std::filesystem::path folder_;
    bench::OwnDisplay display_;
    std::optional<bench::ScreenWatch> watch_;
    std::vector<std::string> host_, anchor_, floor_, variables_;
    bool printed_ = false;
};

// The program's start to its window painted, beside the anchor's.
void RunStart(benchmark::State& state, Program figure) {
    DesktopFixture fixture;
    if (const auto reason = fixture.Unavailable()) {
        state.SkipWithError(reason->c_str());
        return;
    }
    const auto start = [&](Program which) {
        std::optional<Started> program;
        Window window = None;
        return fixture.StartToPainted(which, program, window);
    };
    bench::RunAnchored(
        state, kAnchorName, [&] { return start(figure); }, [&] { return start(Program::Anchor); });
}

void BM_DesktopStartToPainted(benchmark::State& state) {
    RunStart(state, Program::Host);
}
BENCHMARK(BM_DesktopStartToPainted)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The floor under the figure above: the anchor with the module loaded and the frame's controls.
void BM_DesktopFloorStartToPainted(benchmark::State& state) {
    RunStart(state, Program::Floor);
}
BENCHMARK(BM_DesktopFloorStartToPainted)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// One key in a freshly started program, after prepare (which may type into it).
void RunKey(benchmark::State& state, KeySym key, bool alt,
            const std::function<void(DesktopFixture&, Window)>& prepare) {
    DesktopFixture fixture;
    if (const auto reason = fixture.Unavailable()) {
        state.SkipWithError(reason->c_str());
        return;
    }
    const auto answer = [&](Program which) {
        std::optional<Started> program;
        Window window = None;
        if (fixture.StartToPainted(which, program, window) == 0)
            return 0.0;
        prepare(fixture, window);
        return fixture.KeyToRepaint(window, key, alt);
    };
    bench::RunAnchored(
        state, kAnchorName, [&] { return answer(Program::Host); },
        [&] { return answer(Program::Anchor); });
}

void BM_DesktopSearchEnterToRepaint(benchmark::State& state) {
    RunKey(state, XK_Return, false,
           [](DesktopFixture& fixture, Window window) { fixture.Type(window, "consultas"); });
}
BENCHMARK(BM_DesktopSearchEnterToRepaint)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

void BM_DesktopAltEToRepaint(benchmark::State& state) {
    RunKey(state, XK_e, true, [](DesktopFixture&, Window) {});
}
BENCHMARK(BM_DesktopAltEToRepaint)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
