/*
 * Reads the recorded launches from the store and writes them to a stream, either as tab-separated
 * lines under a heading or as JSON objects. PrintAudit decides whose launches are asked for and
 * picks the writer. Both writers use the same column names in the same order, so a new column has
 * to be added to each. An exception becomes a message on standard error and exit status 1.
 */
#include "environment/host/audit_command.h"

#include <cstdio>
#include <string>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/json_text.h"

namespace host {
namespace {

// Any workstation writes the audit's rows, so a stored field is echoed whole: a tab or line break
// in it cannot forge a column or a launch, nor an escape sequence act on the reader's terminal.
std::string Field(std::string_view stored) {
    // The npos limit asks for the whole field, without shortening.
    return common::Echoed(stored, std::string_view::npos);
}

void WriteTsv(const std::vector<store::LaunchRecord>& launches, std::ostream& out) {
    out << "time\tos_user\tuser\tkey\trow\tkind\tthread_or_process\toutcome\treason\n";
    // The order must follow the heading's. The thread or process is a number and needs no echoing.
    for (const auto& l : launches)
        out << Field(l.launched_at) << '\t' << Field(l.os_user) << '\t' << Field(l.user) << '\t'
            << Field(l.key) << '\t' << Field(l.row_text) << '\t' << Field(l.kind) << '\t'
            << l.thread_or_process << '\t' << Field(l.outcome) << '\t' << Field(l.reason) << '\n';
}

void WriteJson(const std::vector<store::LaunchRecord>& launches, std::ostream& out) {
    WriteJsonObjects(
        launches.size(),
        [&launches](std::size_t i) -> std::vector<JsonField> {
            const auto& l = launches[i];
            return {{"time", l.launched_at},
                    {"os_user", l.os_user},
                    {"user", l.user},
                    {"key", l.key},
                    {"row", l.row_text},
                    {"kind", l.kind},
                    {"thread_or_process", l.thread_or_process},
                    {"outcome", l.outcome},
                    {"reason", l.reason}};
        },
        out);
}

} // namespace

int PrintAudit(store::Store& store, const Settings& settings, const store::UserRecord& user,
               std::ostream& out) {
    try {
        // An empty name asks for the launches of all users, which only an administrator gets.
        const auto launches =
            store.Launches(settings.command_line.since, user.administrator ? "" : user.name);
        if (settings.command_line.format == ListingFormat::Json)
            WriteJson(launches, out);
        else
            WriteTsv(launches, out);
        return 0;
    } catch (const std::exception& e) {
        // Goes to standard error, apart from the listing.
        std::fprintf(stderr, "kevo-host: %s\n", common::MessageOf(e).Shown().c_str());
        return 1;
    }
}

} // namespace host
