// A launch routine as data: the hand-over globals it writes whenever it runs, and its rows of
// keys, each naming what it launches and what it writes between the match and the launch.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/window_runtime.h"
#include "state/tree_app_state.h"

namespace kevo {

enum class HandOverGlobal { MODULO, E_D, DCMTPDOCTO, BOTON };

// One write of a hand-over global; GLO:BOTON takes the one character of value at position.
struct GlobalWrite {
    HandOverGlobal global = HandOverGlobal::MODULO;
    std::string_view value;
    std::size_t position = 0;
};

enum class LaunchForm { Thread, ThreadWithCaller, Executable, HelpGenerator };

struct LaunchRow {
    std::string_view key;
    LaunchForm form = LaunchForm::Thread;
    winrt::Procedure procedure = nullptr;          // Thread
    winrt::TextProcedure text_procedure = nullptr; // ThreadWithCaller
    std::string_view executable;                   // Executable
    std::span<const GlobalWrite> before;
};

struct LaunchTable {
    std::span<const GlobalWrite> at_entry;
    std::span<const LaunchRow> rows;
};

constexpr LaunchRow Starts(std::string_view key, winrt::Procedure procedure,
                           std::span<const GlobalWrite> before = {}) {
    return {key, LaunchForm::Thread, procedure, nullptr, {}, before};
}

constexpr LaunchRow StartsWithCaller(std::string_view key, winrt::TextProcedure procedure) {
    return {key, LaunchForm::ThreadWithCaller, nullptr, procedure, {}, {}};
}

constexpr LaunchRow Runs(std::string_view key, std::string_view executable,
                         std::span<const GlobalWrite> before = {}) {
    return {key, LaunchForm::Executable, nullptr, nullptr, executable, before};
}

constexpr LaunchRow CallsHelpGenerator(std::string_view key) {
    return {key, LaunchForm::HelpGenerator, nullptr, nullptr, {}, {}};
}

void WriteGlobals(std::span<const GlobalWrite> writes);

// Launches the first row whose key the entry buffer's key matches; nothing when none does.
void LaunchFirstMatch(TreeAppState& state, std::span<const LaunchRow> rows);

// Writes the table's entry globals, then launches its first matching row.
void RunLaunchTable(TreeAppState& state, const LaunchTable& table);

} // namespace kevo
