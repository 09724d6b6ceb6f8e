// What a person feels at the desktop, on a display of its own (Xvfb): kevo-host from its start to
// its window painted, and from search Enter and Alt+E to the repaint, each beside a minimal Qt
// program (a main window with a tree of the same rows) started and sent the same keys, the two run
// alternately; and, beside the same program, the floor under the start. "Painted" is the last
// drawing on the screen before it stays still for 50 ms. Targets: start at most 1.15 times the
// anchor, search Enter at most 1.2. Skipped, with the reason, where Xvfb cannot be started (it is
// looked for on the PATH).
//
// Start, not reached: 1.88 before the changes below, 1.51-1.59 after (about 93 ms against 59,
// load average 7-9). Timestamps put in the host (medians of a few runs, ms from the start, under
// a load of about 5): 0-5 kevo-host until it hands the desktop over to kevo-host-desktop, 5-24
// that program's libraries (Qt's among them) until main, 24-30 settings, store, sign-in and the
// module loaded, 30-46 the application object (the anchor pays it too), 46-57 the frame with its
// menu bar and status bar (the fonts' first use is most of it), then the menu's window built from
// its first snapshot (8), the frame shown and laid out (8), painted (10), and painted again when
// the window takes the keyboard (about 8: the anchor is never made active on a display without a
// window manager). Removed: a second layout and paint (the frame was shown before the menu's
// panel was in it; now it shows with the panel, or after 250 ms without it); the theme lookup of
// the rows' icon (about 9 ms, for an icon no row of this menu shows, now looked up when a row
// needs it) and of the panel's icon (set when the panel floats); the search for a global menu,
// which on a display without a session bus tries to launch one (about 5 ms). Left: where no
// session bus runs, Qt's accessibility still tries to launch one, and forking this process, with
// its thirty libraries mapped, costs more than forking the anchor's (a bus address that fails at
// once took the start from about 105 to 85 ms, the anchor's from 65 to 60); the frame and the
// window's controls, which the anchor does not have; the libraries and the module.
// Measured again later: 1.49-1.72 (85-95 ms against 50-66, load average 6-11). One start of each
// under perf (cpu-clock, 20 kHz): this program 3330 samples, the anchor 1869; in the dynamic
// linker 880 against 393 (symbol lookups over 107 mapped objects against 70: the module's and its
// siblings' thirty libraries, SQLite, the curses libraries, the image plugins the menu's images
// need), in the kernel (exec, mappings, page faults) 1480 against 940, in kevo-host before it
// hands over 230. Floors, medians of 31 starts that end at once with a usage error: kevo-host
// 4.3-6.6 ms; kevo-host-desktop 17-21 ms, against 17.5-19 for a program that only maps Qt
// Widgets' libraries (/bin/true: 1.3-2.1); so its libraries cost until main about what Qt's
// alone do, and the handover adds 4-6 ms. Under strace -f the session-bus attempt of Qt's
// accessibility, where no bus runs and no launcher is installed, forks in 2.4 ms and is over in
// about 10. Tried and not kept, none distinguishable from the runs' spread (load average 6-27):
// starting accessibility (and so that attempt) while the menu opens on its thread instead of
// when the event loop starts (1.49-1.59 against 1.54-1.69), a bus address that fails at once for
// both programs (1.49-1.64), the frame never activated, to weigh its repaint on taking the
// keyboard (1.52-1.87 against 1.57-1.73). Timestamps of three starts (ms from the spawn, the
// anchor's beside): kevo-host's main 3.7-6.2, kevo-host-desktop's main 16.9-32.2, the
// application object made from 21.0-39.6 to 31.9-60.0, the event loop started 38.5-70.1, the
// frame shown 11.6-16.5 later (the accessibility's bus attempt, then the window built from the
// menu's first snapshot), mapped 51.6-87.7 (the anchor 47.5-55.3), the first paint 6-8 ms long,
// then the activation and the focused control's repaints, last drawn 12.2-14.7 ms after mapping
// (the anchor 5.5-8.3). The floor left: the handover and the module before the application
// object, and after it the frame's controls in the window's own fonts, which the anchor lacks.
// Search Enter: 1.88-2.04 (8 ms against 4.3) while the row found, which lies in closed branches,
// was brought into view one branch at a time, each a round trip to the menu's thread and a
// repaint. Now the desktop asks the window once to open every branch above it and skips the
// publication whose tree cannot show the row, so the tree is rebuilt and drawn once; and a new
// text on the status line no longer lays out and paints the whole frame again (it took about
// 1.2 ms after the tree's paint). 1.16-1.37 over eleven runs (4.5-5.5 ms against 3.6-4.5, load
// average 7-57), eight of them at 1.16-1.25: the target is met in some runs, not in all. Timestamps
// of what is left (ms from the key): the key reaches the entry (about 1, the anchor pays it too),
// the module's search (0.7), the request's round trip to the menu's thread (0.2), the tree's rows
// rebuilt (0.4), the tree and the status line painted (1.2, then 0.6 until drawn).
// Libraries, measured again (load average 32-36): the project's libraries binding their own
// functions when linked (bench/host/terminal_feel_bench.cpp has the figures) left the start where
// it was, 1.43-1.83 against 1.47-1.66 for the build before in six alternate runs. The process maps
// 107 objects. Of those not needed at start, the GIF and JPEG image plugins (with libjpeg) are
// loaded when the frame's menu bar asks the style for its extension button's icon, a PNG file for
// which Qt tries every image plugin: in a Qt program that then builds a menu bar they cost 0.7 ms
// (medians of 30 starts, ICO plugin alone against all three); curses, which this program links to
// show the menu in the terminal when told to, costs an empty program 0.4 ms at start. Both were
// left as they are, below the runs' spread: the first would need a style of our own for one
// icon, the second the terminal front end loaded at run time.
// Floor (BM_DesktopFloorStartToPainted, bench/desktop/qt_frame_floor.cpp): the anchor with what
// this window cannot do without, built from plain Qt widgets: the module and its libraries loaded
// as the host loads them, the menu bar with the same menus, the status bar with its two labels,
// the procedures' area, the panel docked at the left with its sheet, field, list, buttons and
// their images, the tree in the window's fonts, and the keyboard taken. The floor alone is above
// the target: 1.23-1.38 (68-85 ms against 49-63, load average 2-4), the host 1.51-1.70 in the
// same runs. The floor without its panel 1.14-1.15, without the module 1.22-1.29, without taking
// the keyboard 1.27-1.33 (one run each). So of the host's 0.5-0.7 above the anchor, 0.25-0.4 is
// what the window must have, the panel most of it, and 0.15-0.35 the host's own work: the
// handover, settings, store and sign-in, the menu built on its thread before the frame shows.
// Timestamps in the host (15 starts under the benchmark): from main to the application object
// 4.2-8.1 ms (settings, store, sign-in, the module), the application object 14-19 (the anchor's
// too). Kept: the fonts' configuration, which fontconfig parses at its first use (5-8 ms in a C
// program here), read on a thread of its own while the application object is made, and waited
// for before the frame: 1.44-1.55 against 1.52-1.64 for the build before in four alternate runs
// of three repetitions (their medians 1.48-1.54 against 1.54-1.60, load average 3-9). Tried and
// not kept: the same read started at the top of main, beside settings, store, sign-in and the
// module, which then took 5.2-13.6 ms (the two threads mapping and faulting pages at once):
// medians 1.51-1.54 against 1.50-1.60, no better than the build before.
// Measured again with that kept (load average 9-18): the host 1.44-1.55 (66-78 ms against
// 47-53), the floor 1.26-1.38 (61-67 against 47-51) in the same runs. The floor's parts, one
// left out at a time in two runs of two repetitions (load average 9-10), against 1.23-1.30 for
// the whole: without the panel 1.07-1.15, without the module 1.17-1.26, without taking the
// keyboard 1.30-1.31. The panel, whose controls, images and fonts a person sees, is most of the
// floor; what is left to the host's own work is about 0.15-0.2 (8-11 ms).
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
