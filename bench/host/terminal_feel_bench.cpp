// What a person feels at the terminal, through a pseudo-terminal of 100 by 52: kevo-host from its
// start to its first full screen, and from a key (search Enter, Alt+E) to the screen updated,
// each beside a minimal curses program that draws the same rows (those print-menu lists) and
// answers the same key, the two run alternately. Targets: start at most 2.5 times the anchor, a
// key at most 2 times. Skipped, with the reason, where no pseudo-terminal can be had.
//
// Figures (load average 7-12): before the terminal waited on its input and a wake-up descriptor,
// start 6-11 and keys 44-85 times the anchor (a 40 ms time-out); after it, start 3.3 (19 ms
// against 5.7), search Enter 1.8-2.2, Alt+E 1.6-1.8. kevo-host then handed the menu in the
// terminal over to another program: that second start of a program cost 4.7 ms, and the menu is
// now drawn by kevo-host itself (start 2.45-2.8, 14-16 ms). Each drawing switched the cursor off
// and on, two writes to the terminal, and curses polled the keyboard every few lines of output;
// the cursor is now switched only when it changes and curses polls no more (search Enter 2.26
// before, 1.83-2.11 after, in the same hour). Of the start, besides the program's libraries: the
// settings, the store and sign-in about 2 ms and loading the module about 3.5 (the floor of
// print-menu's benchmark), which the anchor does not do.
//
// Start is borderline: 2.59-2.89 (12.7-13.7 ms against 5.0-5.4, load 3-5) and 2.48-2.69 (15.1-16.5
// against 5.7-6.3, load 7-8). Timestamps in kevo-host, from the fork of its terminal: main is
// reached at 6.5-7.9 ms; then the settings take 0.7-1.1, the store 0.8-1.0, sign-in 0.3-0.4,
// loading the module 2.0-2.8 and taking the terminal 1.5-1.9 (newterm 0.8-0.9); the menu's window
// is published three times within 0.3 ms and drawn twice, the first drawing 1.0-1.8 ms, the second
// 0.5-0.7. Before main, kevo-host --version alone takes 5.5 ms where /bin/true takes 2.1: its
// thirteen libraries make about 4400 symbol bindings, 1735 of them libstdc++'s to itself and 1510
// SQLite's; looking them up in libstdc++ and libc first (LD_PRELOAD) changed nothing beyond the
// noise, and binding all at once made it slower. Taking the terminal on its own thread while the
// module loads was tried: curses was ready before the module, but the load then took 4.8-5.5 ms
// instead of 2.0-2.8 (most likely the two contend in the dynamic loader and the address space), and
// the first screen came no sooner: median 19.9 ms with it, 19.6 without, the anchor 9.8, in 25
// alternate starts through a Python pty driver.
//
// The menu's window was published three times at start (opened, filled and collapsed, ready with
// its focus in the search entry) and drawn twice, after a "No window is shown" screen drawn before
// it: the terminal now draws a window first from the publication its thread makes as it waits for
// input, and nothing before the first window, so the first screen is the settled menu, drawn once
// (then only the status line, when the host's "menu open" comes after it). The first menu open no
// longer reads the store's answers again: it keeps those read just after signing in, so the
// menu's thread makes no SQLite transaction before its first publication (7 at start, all before
// the terminal is taken, where there were 8). Tried and not kept: reading the schema's state and
// marker in one transaction saves 18 us of a 195 us open of the file (a server would pay two more
// round trips for it); the user's INI file is read twice (the settings, then the module's INI
// manager), some 10 us. Measured with 12 alternate runs of each build at load average 30 on 15
// cores: before 2.53 (2.34-2.72; 11.9 ms against 4.8), after 2.39 (2.07-2.78; 11.3 ms against
// 4.3). The menu's thread then started only once curses had taken the terminal; it is now set up
// while curses takes it (a box it asks meanwhile waits for the terminal): 8 alternate runs at load
// average 32, 2.41 (2.31-2.52) before, 2.26 (2.21-2.37) after. Still in the start, not tried: the
// terminal's own thread grows its malloc arena one page at a time (about 75 mprotect calls while
// curses sets up and first draws).
//
// The libraries' linking, measured at load averages 13-36: the project's shared libraries now keep
// their inline functions to themselves and bind calls to their own functions when linked
// (cmake/shared_library_linking.cmake). kevo-host --version binds 4229 symbols instead of 4393 and
// loading the module 3205 instead of 3561; the thirty-one libraries export 670 symbols instead of
// 915. In time it is within the spread: kevo-host --version 3.74-4.33 ms against 3.90-4.37 (medians
// of three times 400 alternate starts), the module's floor 5.39-6.08 against 5.64-6.15, the start
// 2.35-2.79 against 2.35-2.68 for the build before (six alternate runs each, load 32). What loading
// still costs is the number of libraries, not their symbols: a program that loads thirty-one empty
// libraries spends 2.5-2.8 ms more than an empty C++ program, the module with its siblings 3.2-3.7
// (same runs). Tried and not kept: exporting only the symbols that another program or library
// imports (a version script per library, as hidden visibility with explicit exports would give)
// bound 99 fewer symbols and changed no time (floor 5.42-6.32); linking with -z noseparate-code
// (two segments to map per library instead of four) took 0.5-0.75 ms off the thirty-one libraries,
// but makes their headers and read-only data executable. Debian's compiler already links with
// --as-needed and --hash-style=gnu. Merging standin_log, the one small library that is a library of
// its own only to be shared, would save one library's 80 µs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/anchored.h"
#include "bench/support/pseudo_terminal.h"

namespace {

using std::chrono::milliseconds;
constexpr milliseconds kTimeOut{5000};
constexpr milliseconds kQuiet{60}; // a screen that shows nothing new for this long has settled
constexpr unsigned short kRows = 52, kColumns = 100;

// The host's own folder, database and settings, and the rows the anchor draws.
class TerminalFixture {
  public:
    TerminalFixture()
        : folder_(std::filesystem::temp_directory_path() /
                  ("kevo-terminal-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_ / "home");
        const std::string ini = (folder_ / "kevo.ini").string();
        std::ofstream(ini) << "[kevo]\ndatabase=" << (folder_ / "kevo.db").string()
                           << "\nlog=" << (folder_ / "kevo-host.log").string() << "\n";
        host_ = {KEVO_HOST_PATH, "--ini", ini};
        anchor_ = {KEVO_CURSES_ANCHOR_PATH, RowsFile()};
        const std::string home = (folder_ / "home").string();
        variables_ = {"TERM=xterm-256color",   "LANG=C.UTF-8",           "HOME=" + home,
                      "XDG_DATA_HOME=" + home, "XDG_STATE_HOME=" + home, "XDG_CONFIG_HOME=" + home};
        const std::string list = std::string(KEVO_HOST_PATH) + " print-menu --ini " + ini + " > " +
                                 RowsFile() + " 2>/dev/null";
        printed_ = std::system(list.c_str()) == 0;
    }
    ~TerminalFixture() { std::filesystem::remove_all(folder_); }

    // Why the benchmark cannot run here, or nothing.
    std::optional<std::string> Unavailable() {
        if (!printed_)
            return "cannot run kevo-host print-menu";
        bench::PseudoTerminal probe(anchor_, variables_, kRows, kColumns);
        if (!probe.Started())
            return "no pseudo-terminal can be opened here";
        if (!probe.WaitFor("list drawn", kTimeOut))
            return "the curses anchor does not draw in a pseudo-terminal";
        return std::nullopt;
    }

    bench::PseudoTerminal Host() const { return {host_, variables_, kRows, kColumns}; }
    bench::PseudoTerminal Anchor() const { return {anchor_, variables_, kRows, kColumns}; }

  private:
    std::string RowsFile() const { return (folder_ / "rows.txt").string(); }

    std::filesystem::path folder_;
    std::vector<std::string> host_, anchor_, variables_;
    bool printed_ = false;
};

// Seconds from sending the keys to the text on the screen; 0 when it never came.
double KeyToScreen(bench::PseudoTerminal& terminal, std::string_view keys, std::string_view text) {
    const bench::Clock::time_point start = bench::Clock::now();
    terminal.Send(keys);
    return terminal.WaitFor(text, kTimeOut) ? bench::SecondsBetween(start, bench::Clock::now()) : 0;
}

// The figure and anchor of one key: each program is started, brought to where the key is
// answered (prepare) and sent the key.
template <class Prepare>
void RunKey(benchmark::State& state, std::string_view host_keys, std::string_view host_text,
            std::string_view anchor_keys, std::string_view anchor_text, Prepare prepare) {
    TerminalFixture fixture;
    if (const auto reason = fixture.Unavailable()) {
        state.SkipWithError(reason->c_str());
        return;
    }
    bench::RunAnchored(
        state, "a curses program answering the key",
        [&] {
            bench::PseudoTerminal host = fixture.Host();
            if (!host.WaitFor("+ Ayuda", kTimeOut))
                return 0.0;
            prepare(host);
            host.WaitQuiet(kQuiet);
            return KeyToScreen(host, host_keys, host_text);
        },
        [&] {
            bench::PseudoTerminal anchor = fixture.Anchor();
            if (!anchor.WaitFor("list drawn", kTimeOut))
                return 0.0;
            anchor.WaitQuiet(kQuiet);
            return KeyToScreen(anchor, anchor_keys, anchor_text);
        });
}

void BM_TerminalStartToFullScreen(benchmark::State& state) {
    TerminalFixture fixture;
    if (const auto reason = fixture.Unavailable()) {
        state.SkipWithError(reason->c_str());
        return;
    }
    const auto start_to = [](bench::PseudoTerminal (TerminalFixture::*start)() const,
                             const TerminalFixture& from, std::string_view text) {
        const bench::Clock::time_point begun = bench::Clock::now();
        bench::PseudoTerminal terminal = (from.*start)();
        return terminal.WaitFor(text, kTimeOut) ? bench::SecondsBetween(begun, bench::Clock::now())
                                                : 0;
    };
    bench::RunAnchored(
        state, "a curses program drawing the same rows",
        [&] { return start_to(&TerminalFixture::Host, fixture, "+ Ayuda"); },
        [&] { return start_to(&TerminalFixture::Anchor, fixture, "list drawn"); });
}
BENCHMARK(BM_TerminalStartToFullScreen)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_TerminalSearchEnterToScreen(benchmark::State& state) {
    RunKey(state, "\r", "(in a closed branch)", "\r", "row found",
           [](bench::PseudoTerminal& host) { host.Send("consultas"); });
}
BENCHMARK(BM_TerminalSearchEnterToScreen)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_TerminalAltEToScreen(benchmark::State& state) {
    RunKey(state,
           "\x1b"
           "e",
           "De Historia de Examenes",
           "\x1b"
           "e",
           "rows expanded", [](bench::PseudoTerminal&) {});
}
BENCHMARK(BM_TerminalAltEToScreen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
