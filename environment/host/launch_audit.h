// While this object lives, every launch from the menu is written to the store's audit: each
// procedure start (a failed one too), each program run (a program that could not be started as a
// failed start, passed on by whoever observes program runs) and each call of the help generator,
// with the time, both users, what was launched, the menu row selected and the outcome. Never a
// password or the parameter text carrying it. The rows go through the audit writer, so a launch
// never waits on the store; each carries a launch id of its own: this session's random name and
// the launch's number in it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "environment/host/audit_writer.h"
#include "environment/host/notices.h"
#include "environment/runtime/program_runs.h"
#include "environment/store/store.h"

namespace host {

struct AuditedUsers {
    std::string os_user;
    std::string signed_in;
};

class LaunchAudit {
  public:
    // A procedure whose thread could not be started is told as a notice too.
    LaunchAudit(AuditWriter& writer, Notices& notices, AuditedUsers users);
    ~LaunchAudit();
    LaunchAudit(const LaunchAudit&) = delete;
    LaunchAudit& operator=(const LaunchAudit&) = delete;

    // On the thread that ran the program.
    void ProgramRan(const winrt::control::ProgramRun& run);

  private:
    void Write(store::LaunchRecord launch);

    AuditWriter& writer_;
    Notices& notices_;
    AuditedUsers users_;
    const std::string session_;
    std::atomic<std::uint64_t> launches_{0};
};

// The time now in the audit's form: UTC, "YYYY-MM-DD HH:MM:SS".
std::string AuditTimeNow();

// Removes the launches older than retention_days (1 to kMaxAuditRetentionDays) and tells how many;
// that number, or nullopt when they could not be removed. Only an administrator's commands do this:
// a workstation's database role may add to the audit but never take from it. A failure is told.
std::optional<std::int64_t> RemoveExpiredLaunches(store::Store& store, int retention_days,
                                                  Notices& notices);
// "removed N launches older than D days from the audit"
common::Message RemovalText(std::int64_t removed, int retention_days);

} // namespace host
