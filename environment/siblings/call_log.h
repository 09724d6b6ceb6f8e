// The record of every call that reached a stand-in sibling, shared by all of them, and the hooks
// through which a test or a host acts inside such a call. All of it is thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu_entry_queue.h"

class ErrorClass;
class INIClass;

namespace standin {

// The hand-over globals as a call found them.
struct HandOverGlobals {
    std::string MODULO, E_D, BOTON, DCMTPDOCTO, ENVIO, MODULOINC, SGAMODULO;
    bool operator==(const HandOverGlobals&) const = default;
};

struct Call {
    std::string module;                      // "XACC"
    std::string key;                         // the exported name: "XACC:INIT", "LOTES:BRWBAT"
    int thread = 0;                          // the runtime's number of the calling thread
    const ErrorClass* errors = nullptr;      // INIT only
    const INIClass* ini = nullptr;           // INIT only
    std::optional<std::string> argument;     // procedures with a text argument
    std::vector<std::string> more_arguments; // the help generator: system title, entry count
    bool on_callers_thread = false; // called directly (the help generator), not started on a thread
    HandOverGlobals globals;
    std::string warehouse;                    // GLO:BODEGA as the call found it
    std::chrono::steady_clock::time_point at; // when RecordCall recorded it
};

void RecordCall(Call call);
// The calls recorded since the last ClearCalls, oldest first: at least the newest
// kept::kKeptEntries / 2.
std::vector<Call> Calls();
// How many calls were recorded since the last ClearCalls, and those after the first `seen` of
// them (as far as they are kept); seen then counts them all.
std::uint64_t CallsRecorded();
std::vector<Call> CallsAfter(std::uint64_t& seen);
void ClearCalls();
// Waits until the calls recorded so far satisfy done, or the timeout passes; whether they did.
bool WaitForCalls(const std::function<bool(const std::vector<Call>&)>& done,
                  std::chrono::milliseconds timeout);

// Called on the calling thread with every call, once it is recorded (the host audits the help
// generator's calls there). Installing another observer (or an empty one) waits for a call into
// the previous one to return; an observer must not record calls.
using CallObserver = std::function<void(const Call& call)>;
void ObserveCalls(CallObserver observer);

// Runs inside every stand-in INIT, after the call is recorded (for example to call KEVO:INIT
// again from there). An empty hook removes it.
using InitHook = std::function<void(std::string_view module, ErrorClass* errors, INIClass* ini)>;
void SetInitHook(InitHook hook);
void RunInitHook(std::string_view module, ErrorClass* errors, INIClass* ini);

// Runs inside every launched stand-in procedure, after the call is recorded, on the procedure's
// thread, or on the caller's for one called directly (the host opens a small window there).
using ProcedureHook = std::function<void(const Call& call)>;
void SetProcedureHook(ProcedureHook hook);
void RunProcedureHook(const Call& call);

// Runs inside the help generator with the menu queue it was given, on the caller's thread, before
// the procedure hook (the host reads the menu's rows there). An empty hook removes it.
using HelpGeneratorHook = std::function<void(const QPRCQueue& entries)>;
void SetHelpGeneratorHook(HelpGeneratorHook hook);
void RunHelpGeneratorHook(const QPRCQueue& entries);

} // namespace standin
