// A tree window's state ready for dispatching without a window: scripted shared tables, the
// stand-in executables logging into a fresh file, hand-over globals at known values, and ways to
// wait for what a launch started.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "environment/bdcom/scripted_tables.h"
#include "environment/executables/run_log.h"
#include "environment/runtime/runtime_control.h"
#include "environment/siblings/call_log.h"
#include "platform/shared_data.h"
#include "state/tree_app_state.h"
#include "tests/support/temp_directory.h"

namespace standin {

// Readable failure messages for the globals a launch found.
inline void PrintTo(const HandOverGlobals& g, std::ostream* out) {
    *out << "{MODULO \"" << g.MODULO << "\", E_D \"" << g.E_D << "\", BOTON \"" << g.BOTON
         << "\", DCMTPDOCTO \"" << g.DCMTPDOCTO << "\", ENVIO \"" << g.ENVIO << "\", MODULOINC \""
         << g.MODULOINC << "\", SGAMODULO \"" << g.SGAMODULO << "\"}";
}

inline void PrintTo(const ExecutableRun& run, std::ostream* out) {
    *out << "{" << run.program << " inherited \"" << run.inherited_descriptors << "\"";
    for (const std::string& argument : run.arguments)
        *out << " \"" << argument << "\"";
    *out << "}";
}

} // namespace standin

namespace kevo::test {

using namespace std::chrono_literals;

// Values no routine writes, so that a test sees which globals a dispatch changed.
inline constexpr std::string_view kUntouched = "unset"; // fits GLO:MODULO's 8 characters
inline constexpr std::string_view kUntouchedEnvio = "--";
inline constexpr std::string_view kParameters = "ANA,secreto,1,G7,EMPRESA";
inline constexpr std::string_view kMaskedParameters = "ANA,********,1,G7,EMPRESA";

// GLO:MODULOINC as held: 20 characters, blank-padded.
inline std::string ModuloIncOf(std::string_view value) {
    std::string padded(value);
    padded.resize(20, ' ');
    return padded;
}

// The 240 characters of GLO:BOTON, blank but for the given 1-based positions.
inline std::string BotonWith(std::initializer_list<std::pair<std::size_t, char>> marks) {
    std::string boton(240, ' ');
    for (const auto& [position, value] : marks)
        boton[position - 1] = value;
    return boton;
}

// The globals a launched procedure would find now.
inline standin::HandOverGlobals GlobalsNow() {
    return {GLO::MODULO.Get(), GLO::E_D.Get(),       GLO::BOTON.Get(),    GLO::DCMTPDOCTO.Get(),
            GLO::ENVIO.Get(),  GLO::MODULOINC.Get(), ZEG::SGAMODULO.Get()};
}

// Waits until the stand-in procedure with this exported key has recorded its call.
inline std::optional<standin::Call> WaitForProcedure(std::string_view key) {
    std::optional<standin::Call> found;
    standin::WaitForCalls(
        [&](const std::vector<standin::Call>& calls) {
            for (const standin::Call& call : calls)
                if (call.key == key)
                    found = call;
            return found.has_value();
        },
        5s);
    return found;
}

// Waits until the stand-in executables have logged count runs; the runs logged by then.
inline std::vector<standin::ExecutableRun> WaitForRuns(const std::string& run_log,
                                                       std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::vector<standin::ExecutableRun> runs = standin::ReadExecutableRuns(run_log);
    while (runs.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        runs = standin::ReadExecutableRuns(run_log);
    }
    return runs;
}

class DispatchFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        tables = std::make_shared<bdcom::ScriptedTables>();
        tables->SetRecords("VSY", {{{"ENVIOINCAP", "AB"}}});
        bdcom::InstallTableSource(tables);
        run_log = (scratch.Path() / "runs.log").string();
        ::setenv(standin::kExecutableLogVariable, run_log.c_str(), 1);
        winrt::control::SetExecutableDirectory(KEVO_EXECUTABLES_DIR);
        winrt::control::FailThreadStarts(false);
        state.loc.LaunchParameters = kParameters;
        ResetGlobals();
        standin::ClearCalls();
    }

    void TearDown() override {
        winrt::control::JoinStartedThreads();
        winrt::control::FailThreadStarts(false);
        bdcom::InstallTableSource(nullptr);
    }

    static void ResetGlobals() {
        GLO::MODULO.Set(kUntouched);
        GLO::E_D.Set(kUntouched);
        GLO::DCMTPDOCTO.Set(kUntouched);
        GLO::ENVIO.Set(kUntouchedEnvio);
        GLO::MODULOINC.Set(kUntouched);
        GLO::BOTON.Set("");
        ZEG::SGAMODULO.Set(kUntouched);
    }

    void Load(std::string_view branch, std::string_view key) {
        state.Entry.MODULO = branch;
        state.Entry.PROCEDIMIENTO = key;
        state.Entry.PROCEDIMIENTO.UpperInPlace();
    }

    std::vector<standin::ExecutableRun> WaitForRuns(std::size_t count) const {
        return test::WaitForRuns(run_log, count);
    }

    // What a launch that should have started nothing left behind, after a grace period in which
    // a wrongly spawned process would have logged.
    std::vector<standin::ExecutableRun> RunsAfterGrace() const {
        std::this_thread::sleep_for(200ms);
        return standin::ReadExecutableRuns(run_log);
    }

    testsupport::TempDirectory scratch;
    std::string run_log;
    std::shared_ptr<bdcom::ScriptedTables> tables;
    TreeAppState state;
};

} // namespace kevo::test
