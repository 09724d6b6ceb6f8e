// The stand-ins' shared call log and hooks.
#include "environment/siblings/call_log.h"

#include <condition_variable>
#include <mutex>

#include "environment/common/kept_records.h"

namespace standin {
namespace {

struct Log {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Call> calls;
    std::uint64_t recorded = 0; // since the last ClearCalls
    InitHook init_hook;
    ProcedureHook procedure_hook;
    HelpGeneratorHook help_generator_hook;
    std::mutex observer_mutex; // held while the observer runs, so replacing it waits
    CallObserver call_observer;
};

Log& TheLog() {
    static Log log;
    return log;
}

} // namespace

void RecordCall(Call call) {
    call.at = std::chrono::steady_clock::now();
    auto& log = TheLog();
    {
        std::lock_guard lock(log.mutex);
        kept::Append(log.calls, call);
        ++log.recorded;
    }
    log.changed.notify_all();
    std::lock_guard lock(log.observer_mutex);
    if (log.call_observer)
        log.call_observer(call);
}

std::vector<Call> Calls() {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    return log.calls;
}

std::uint64_t CallsRecorded() {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    return log.recorded;
}

std::vector<Call> CallsAfter(std::uint64_t& seen) {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    return kept::After(log.calls, log.recorded, seen);
}

void ClearCalls() {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.calls.clear();
    log.recorded = 0;
}

bool WaitForCalls(const std::function<bool(const std::vector<Call>&)>& done,
                  std::chrono::milliseconds timeout) {
    auto& log = TheLog();
    std::unique_lock lock(log.mutex);
    return log.changed.wait_for(lock, timeout, [&] { return done(log.calls); });
}

// Hooks are copied under the lock and run outside it: they may call entries that record calls
// themselves.
template <class Hook> void SetHook(Hook Log::*slot, Hook hook) {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.*slot = std::move(hook);
}

template <class Hook> Hook CurrentHook(Hook Log::*slot) {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    return log.*slot;
}

void ObserveCalls(CallObserver observer) {
    auto& log = TheLog();
    std::lock_guard lock(log.observer_mutex);
    log.call_observer = std::move(observer);
}

void SetInitHook(InitHook hook) {
    SetHook(&Log::init_hook, std::move(hook));
}

void RunInitHook(std::string_view module, ErrorClass* errors, INIClass* ini) {
    if (const InitHook hook = CurrentHook(&Log::init_hook))
        hook(module, errors, ini);
}

void SetProcedureHook(ProcedureHook hook) {
    SetHook(&Log::procedure_hook, std::move(hook));
}

void RunProcedureHook(const Call& call) {
    if (const ProcedureHook hook = CurrentHook(&Log::procedure_hook))
        hook(call);
}

void SetHelpGeneratorHook(HelpGeneratorHook hook) {
    SetHook(&Log::help_generator_hook, std::move(hook));
}

void RunHelpGeneratorHook(const QPRCQueue& entries) {
    if (const HelpGeneratorHook hook = CurrentHook(&Log::help_generator_hook))
        hook(entries);
}

} // namespace standin
