// The runtime reports procedure starts and program runs, the siblings' call log the help
// generator's calls, each on the menu's thread while it dispatches, so the row it selected is the
// row that was accepted, or the button pressed is the one that launched.
#include "environment/host/launch_audit.h"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "environment/common/translation.h"
#include "environment/host/procedure_starts.h"
#include "environment/runtime/program_runs.h"
#include "environment/runtime/runtime_control.h"
#include "environment/siblings/call_log.h"

namespace host {
namespace {

// Sets callbacks for thread starts and sibling calls on construction and turns each report into a
// launch record; ProgramRan is the third way in, called from outside. All three supply only what
// they know of the launch, and Write then stamps time, users, row text and launch id before moving
// the record to the writer. Expired rows take another path: RemoveExpiredLaunches goes straight to
// the store, with a cutoff in the same text form that Write stamps.
constexpr std::string_view kHelpGenerator = "SOPOR:GENAYUDA";

// Fixed width with the largest unit first, so comparing two of these texts as strings orders them
// by time; 19 characters and the terminator fill the buffer.
std::string TimeText(std::time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[20];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// 64 random bits in hex: no two sessions of a site name their launches alike.
std::string SessionName() {
    std::uint64_t random = 0;
    // A failure's -1 converts to the largest size_t, so it fails this test as a short read does.
    // The process id then goes in from bit 40 up, keeping apart two processes that read the same
    // tick.
    if (getrandom(&random, sizeof random, 0) != sizeof random)
        random = static_cast<std::uint64_t>(
                     std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<std::uint64_t>(::getpid()) << 40);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random));
    return text;
}

} // namespace

std::string AuditTimeNow() {
    return TimeText(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

std::optional<std::int64_t> RemoveExpiredLaunches(store::Store& store, int retention_days,
                                                  Notices& notices) {
    // In whole seconds of 64 bits, which hold any int number of days.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Widened before multiplying: 24,856 days of 86400 seconds would already overflow a 32-bit
    // int.
    const auto oldest = now - std::chrono::seconds(std::int64_t{retention_days} * 86400);
    try {
        const std::int64_t removed = store.RemoveLaunchesBefore(
            TimeText(static_cast<std::time_t>(oldest.time_since_epoch().count())));
        notices.Tell(RemovalText(removed, retention_days));
        return removed;
    } catch (const std::exception& e) {
        notices.Tell(common::MessageOf(e));
        // Distinct from 0, which means that nothing was old enough to remove.
        return std::nullopt;
    }
}

common::Message RemovalText(std::int64_t removed, int retention_days) {
    return common::TextN("removed %d launch older than %d days from the audit",
                         "removed %d launches older than %d days from the audit",
                         static_cast<unsigned long>(removed), retention_days);
}

LaunchAudit::LaunchAudit(AuditWriter& writer, Notices& notices, AuditedUsers users)
    : writer_(writer), notices_(notices), users_(std::move(users)), session_(SessionName()) {
    // Both callbacks hold this, so they are set in the body, once every member is ready, and
    // cleared in the destructor before any member goes.
    winrt::control::ObserveThreadStarts([this](const winrt::control::ThreadStart& start) {
        const bool started = start.number != 0;
        if (!started)
            notices_.Tell(CannotStart(start));
        Write({"", "", "", ProcedureKey(start), "", "procedure", start.number,
               started ? "started" : "failed start",
               started ? "" : "the procedure's thread could not be started", ""});
    });
    standin::ObserveCalls([this](const standin::Call& call) {
        // Calls with another key are dropped here and take no launch number.
        if (call.key == kHelpGenerator)
            Write({"", "", "", call.key, "", "help generator", call.thread, "called", "", ""});
    });
}

LaunchAudit::~LaunchAudit() {
    standin::ObserveCalls({});
    winrt::control::ObserveThreadStarts({});
}

void LaunchAudit::ProgramRan(const winrt::control::ProgramRun& run) {
    const bool started = run.outcome == winrt::control::ProgramOutcome::Started;
    Write({"", "", "", run.program, "", "executable", run.pid, started ? "started" : "failed start",
           run.reason, ""});
}

void LaunchAudit::Write(store::LaunchRecord launch) {
    launch.launched_at = AuditTimeNow();
    launch.os_user = users_.os_user;
    launch.user = users_.signed_in;
    launch.row_text = winrt::control::LaunchingText();
    // Eight digits is a minimum width: the third launch ends in "-00000003", and a number past
    // 99,999,999 grows longer instead of being cut. The atomic increment gives simultaneous
    // launches different numbers.
    char number[24];
    std::snprintf(number, sizeof number, "-%08llu", static_cast<unsigned long long>(++launches_));
    launch.launch_id = session_ + number;
    writer_.Write(std::move(launch));
}

} // namespace host
