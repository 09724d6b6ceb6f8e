// While this object lives, every launch from the menu is written to the store's audit: each
// procedure start (a failed one too), each program run (a program that could not be started as a
// failed start, passed on by whoever observes program runs) and each call of the help generator,
// with the time, both users, what was launched, the menu row selected and the outcome. Never a
// password or the parameter text carrying it. A write that fails is told as a notice and the
// launch goes on.
#pragma once

#include <memory>
#include <string>

#include "environment/host/notices.h"
#include "runtime/program_runs.h"
#include "store/store.h"

namespace host {

struct AuditedUsers {
    std::string os_user;
    std::string signed_in;
};

class LaunchAudit {
  public:
    // Removes the launches older than retention_days first.
    LaunchAudit(std::shared_ptr<store::Store> store, Notices& notices, AuditedUsers users,
                int retention_days);
    ~LaunchAudit();
    LaunchAudit(const LaunchAudit&) = delete;
    LaunchAudit& operator=(const LaunchAudit&) = delete;

    // On the thread that ran the program.
    void ProgramRan(const winrt::control::ProgramRun& run);

  private:
    void Write(store::LaunchRecord launch);

    std::shared_ptr<store::Store> store_;
    Notices& notices_;
    AuditedUsers users_;
};

// The time now in the audit's form: UTC, "YYYY-MM-DD HH:MM:SS".
std::string AuditTimeNow();

} // namespace host
