// The launch audit in the host's own process: a procedure whose thread cannot be started is
// recorded as a failed start, named in the log, told to the session (its transcript) and ends a
// wait for the launch at once with the same reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "environment/host/audit_writer.h"
#include "environment/host/host_log.h"
#include "environment/host/launch_audit.h"
#include "environment/host/launch_failures.h"
#include "environment/host/notices.h"
#include "environment/runtime/runtime_control.h"
#include "platform/window_runtime.h"
#include "tests/support/temp_directory.h"

namespace host {
namespace {

void NeverRuns() {}

TEST(LaunchAuditInProcess, AProcedureWhoseThreadCannotStartIsAuditedLoggedAndTold) {
    testsupport::TempDirectory dir;
    const auto database = (dir / "kevo.db").string();
    store::Store(database, "ana"); // the schema
    std::vector<std::string> told; // what a session's transcript or status line shows
    std::optional<common::Message> wait_ended_by; // what a wait-launch after it says
    {
        HostLog log(dir / "host.log");
        Notices notices(log);
        AuditWriter writer(
            [&database] {
                return std::make_unique<store::Store>(database, "ana", store::SchemaUse::Require);
            },
            dir / "spool", [&notices](const common::Message& line) { notices.Tell(line); });
        notices.SetStatusLine([&told](std::string notice) { told.push_back(std::move(notice)); });
        LaunchAudit audit(writer, notices, {"root", "ana"});
        LaunchFailures failures;
        EXPECT_FALSE(failures.Take());
        winrt::control::FailThreadStarts(true);
        EXPECT_EQ(winrt::StartThread(&NeverRuns, 0), 0u);
        winrt::control::FailThreadStarts(false);
        wait_ended_by = failures.Take();
        EXPECT_FALSE(failures.Take()) << "each failure ends one wait";
    }
    const std::string told_text = "cannot start procedure (a procedure without an exported "
                                  "name): its thread could not be started";
    const std::string log = testsupport::ReadFile(dir / "host.log");
    EXPECT_NE(log.find(told_text), std::string::npos) << log;
    EXPECT_NE(std::find(told.begin(), told.end(), told_text), told.end());
    ASSERT_TRUE(wait_ended_by);
    EXPECT_EQ(wait_ended_by->Shown(), told_text);
    const auto launches = store::Store(database, "ana").Launches("", "");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].outcome, "failed start");
    EXPECT_EQ(launches[0].user, "ana");
    EXPECT_FALSE(launches[0].launch_id.empty());
}

} // namespace
} // namespace host
