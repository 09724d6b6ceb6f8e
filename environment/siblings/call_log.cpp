// The stand-ins' shared call log and hooks.
#include "environment/siblings/call_log.h"

#include <condition_variable>
#include <mutex>

namespace standin {
namespace {

struct Log {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Call> calls;
    InitHook init_hook;
    ProcedureHook procedure_hook;
    HelpGeneratorHook help_generator_hook;
};

Log& TheLog() {
    static Log log;
    return log;
}

} // namespace

void RecordCall(Call call) {
    auto& log = TheLog();
    {
        std::lock_guard lock(log.mutex);
        log.calls.push_back(std::move(call));
    }
    log.changed.notify_all();
}

std::vector<Call> Calls() {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    return log.calls;
}

void ClearCalls() {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.calls.clear();
}

bool WaitForCalls(const std::function<bool(const std::vector<Call>&)>& done,
                  std::chrono::milliseconds timeout) {
    auto& log = TheLog();
    std::unique_lock lock(log.mutex);
    return log.changed.wait_for(lock, timeout, [&] { return done(log.calls); });
}

void SetInitHook(InitHook hook) {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.init_hook = std::move(hook);
}

// Hooks run outside the lock: they may call entries that record calls themselves.
void RunInitHook(std::string_view module, ErrorClass* errors, INIClass* ini) {
    InitHook hook;
    {
        auto& log = TheLog();
        std::lock_guard lock(log.mutex);
        hook = log.init_hook;
    }
    if (hook)
        hook(module, errors, ini);
}

void SetProcedureHook(ProcedureHook hook) {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.procedure_hook = std::move(hook);
}

void RunProcedureHook(const Call& call) {
    ProcedureHook hook;
    {
        auto& log = TheLog();
        std::lock_guard lock(log.mutex);
        hook = log.procedure_hook;
    }
    if (hook)
        hook(call);
}

void SetHelpGeneratorHook(HelpGeneratorHook hook) {
    auto& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.help_generator_hook = std::move(hook);
}

void RunHelpGeneratorHook(const QPRCQueue& entries) {
    HelpGeneratorHook hook;
    {
        auto& log = TheLog();
        std::lock_guard lock(log.mutex);
        hook = log.help_generator_hook;
    }
    if (hook)
        hook(entries);
}

} // namespace standin
