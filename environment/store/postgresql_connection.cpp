// libpq with prepared statements in text form; `?` placeholders become PostgreSQL's `$1`, `$2`...
#include "environment/store/postgresql_connection.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "environment/store/libpq_library.h"
#include "environment/store/store_error.h"

namespace store {
namespace {

struct FreeOptions {
    void operator()(PQconninfoOption* options) const { Pq().PQconninfoFree(options); }
};
using ParsedOptions = std::unique_ptr<PQconninfoOption, FreeOptions>;

ParsedOptions Parse(const std::string& connection_string) {
    char* error = nullptr;
    PQconninfoOption* options = Pq().PQconninfoParse(connection_string.c_str(), &error);
    // libpq's reason may quote a piece of the string, and so of a password in it.
    Pq().PQfreemem(error);
    if (!options)
        throw StoreError(common::Text("cannot use the database connection string: it is neither a "
                                      "list of key=value settings nor a postgresql:// URI"));
    return ParsedOptions(options);
}

bool IsPassword(const PQconninfoOption& option) {
    return std::strcmp(option.keyword, "password") == 0;
}

bool HoldsPassword(const ParsedOptions& options) {
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option)
        if (IsPassword(*option) && option->val && *option->val)
            return true;
    return false;
}

std::string Quoted(std::string_view value) {
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// libpq's messages span lines with tabs; a message here is one line.
std::string OneLine(const char* message) {
    std::string line;
    for (const char* c = message ? message : ""; *c; ++c) {
        const bool blank = *c == '\n' || *c == '\t' || *c == ' ';
        if (!blank)
            line += *c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

std::string NumberedPlaceholders(std::string_view sql, int& count) {
    std::string numbered;
    char quote = 0;
    for (const char c : sql) {
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            numbered += "$" + std::to_string(++count);
            continue;
        }
        numbered += c;
    }
    return numbered;
}

struct Clear {
    void operator()(PGresult* result) const { Pq().PQclear(result); }
};
// A server that does not answer: the connection is given up after 10 s, and a connection whose
// server stopped acknowledging what was sent after 60 s (TCP keepalives find a silent one within
// 30 + 3 × 10 s).
constexpr const char* kConnectTimeoutSeconds = "10";
constexpr const char* kTcpUserTimeoutMilliseconds = "60000";

using ResultPointer = std::unique_ptr<PGresult, Clear>;

void IgnoreNotice(void*, const char*) {}

// The session's own bounds, after the string's options: a statement runs at most 60 s (the
// longest the store sends, the audit's retention, takes far less), waits for a lock at most
// kServerLockTimeoutSeconds, and a transaction left open is ended by the server after 120 s.
std::string SessionOptions(const ParsedOptions& options) {
    std::string combined;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option)
        if (std::strcmp(option->keyword, "options") == 0 && option->val)
            combined = std::string(option->val) + " ";
    return combined +
           "-c statement_timeout=60s -c lock_timeout=" + std::to_string(kServerLockTimeoutSeconds) +
           "s -c idle_in_transaction_session_timeout=120s";
}

} // namespace

std::string DescribeConnectionString(const std::string& connection_string) {
    const ParsedOptions options = Parse(connection_string);
    std::string text;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (IsPassword(*option) || !option->val || !*option->val)
            continue;
        text +=
            (text.empty() ? "" : " ") + std::string(option->keyword) + "=" + Quoted(option->val);
    }
    return text.empty() ? "(libpq's defaults)" : text;
}

std::optional<common::Message> ServerVersionProblem(int server_version) {
    const int major = server_version / 10000;
    if (major == kServerMajorVersion)
        return std::nullopt;
    return common::Text("its server is PostgreSQL %d, and this program works with %d only", major,
                        kServerMajorVersion);
}

bool ConnectionStringHoldsPassword(const std::string& connection_string) {
    return HoldsPassword(Parse(connection_string));
}

PostgresqlConnection::PostgresqlConnection(const std::string& connection_string)
    : description_(DescribeConnectionString(connection_string)) {
    // A password in the environment is seen by every program started from here, and in the
    // process list of some systems; the same holds for a connection string.
    const bool in_string = ConnectionStringHoldsPassword(connection_string);
    if (in_string || std::getenv("PGPASSWORD"))
        throw StoreError(common::Text("cannot use database %s: %s holds a password, which is "
                                      "refused; put the password in ~/.pgpass (or the file "
                                      "PGPASSFILE names) or a service file",
                                      description_,
                                      in_string ? common::Text("its connection string")
                                                : common::Text("the variable PGPASSWORD")));
    // The string's own settings override the waits given before it; the text encoding after it is
    // the one the store reads, and the session's time-outs are added to any options it gives.
    const std::string options = SessionOptions(Parse(connection_string));
    const std::array<const char*, 11> keywords = {"connect_timeout",
                                                  "keepalives",
                                                  "keepalives_idle",
                                                  "keepalives_interval",
                                                  "keepalives_count",
                                                  "tcp_user_timeout",
                                                  "dbname",
                                                  "fallback_application_name",
                                                  "client_encoding",
                                                  "options",
                                                  nullptr};
    const std::array<const char*, 11> values = {kConnectTimeoutSeconds,
                                                "1",
                                                "30",
                                                "10",
                                                "3",
                                                kTcpUserTimeoutMilliseconds,
                                                connection_string.c_str(),
                                                "kevo-host",
                                                "UTF8",
                                                options.c_str(),
                                                nullptr};
    connection_ = Pq().PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!connection_)
        throw StoreError(
            common::Text("cannot connect to database %s: out of memory", description_));
    Pq().PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
    if (Pq().PQstatus(connection_) != CONNECTION_OK) {
        const std::string reason = OneLine(Pq().PQerrorMessage(connection_));
        Pq().PQfinish(connection_);
        throw StoreError(common::Text("cannot connect to database %s: %s", description_, reason));
    }
    if (const auto problem = ServerVersionProblem(Pq().PQserverVersion(connection_))) {
        Pq().PQfinish(connection_);
        throw StoreError(common::Text("cannot use database %s: %s", description_, *problem));
    }
    try {
        PinSearchPath();
    } catch (const StoreError& e) {
        Pq().PQfinish(connection_);
        throw StoreError(common::Text("cannot use database %s: %s", description_, e.Said()));
    }
}

PostgresqlConnection::~PostgresqlConnection() {
    Pq().PQfinish(connection_);
}

void PostgresqlConnection::EnsureConnected() {
    if (Pq().PQstatus(connection_) == CONNECTION_OK)
        return;
    statements_.clear();
    Pq().PQreset(connection_);
    if (Pq().PQstatus(connection_) != CONNECTION_OK)
        throw StoreError(common::Text("cannot connect again to the server: %s",
                                      OneLine(Pq().PQerrorMessage(connection_))));
    PinSearchPath();
}

namespace {

// Throws with the server's reason unless the result is a success.
void Check(PGconn* connection, const ResultPointer& result) {
    const auto status = Pq().PQresultStatus(result.get());
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return;
    if (Pq().PQstatus(connection) != CONNECTION_OK)
        throw StoreError(common::Text("the connection to the server was lost (%s); it is opened "
                                      "again at the next use",
                                      OneLine(Pq().PQerrorMessage(connection))));
    const char* primary = Pq().PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
    // Classes 22 (data exception) and 23 (integrity constraint violation): the values themselves.
    const char* state = Pq().PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    const std::string_view state_class = state ? std::string_view(state).substr(0, 2) : "";
    throw StoreError(
        common::Message::Verbatim(OneLine(primary ? primary : Pq().PQerrorMessage(connection))),
        state_class == "22" || state_class == "23");
}

} // namespace

// The store's tables are found only in public, with the server's own functions and operators
// (pg_catalog, searched first because it is not named) before anything of public's; a schema named
// after the role, or one that others may write to, can then shadow none of them.
void PostgresqlConnection::PinSearchPath() {
    const ResultPointer pinned(
        Pq().PQexec(connection_, "SELECT pg_catalog.set_config('search_path', 'public', false)"));
    Check(connection_, pinned);
}

PostgresqlConnection::Known& PostgresqlConnection::Find(std::string_view sql, int parameter_count) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        int count = 0;
        std::string numbered = NumberedPlaceholders(sql, count);
        found = statements_.emplace(std::string(sql), Known{std::move(numbered), {}, count}).first;
    } else if (found->second.name.empty()) {
        Known& known = found->second;
        std::string name = "kevo" + std::to_string(++prepared_count_);
        const ResultPointer prepared(
            Pq().PQprepare(connection_, name.c_str(), known.numbered.c_str(), 0, nullptr));
        Check(connection_, prepared);
        known.name = std::move(name);
    }
    CheckParameterCount(found->second.parameters, static_cast<std::size_t>(parameter_count));
    return found->second;
}

Result PostgresqlConnection::Run(std::string_view sql, const std::vector<Parameter>& parameters) {
    EnsureConnected();
    const int count = static_cast<int>(parameters.size());
    const Known& known = Find(sql, count);
    std::vector<std::string> texts;
    texts.reserve(parameters.size());
    for (const auto& parameter : parameters)
        texts.push_back(std::holds_alternative<std::string>(parameter)
                            ? std::get<std::string>(parameter)
                            : std::to_string(std::get<std::int64_t>(parameter)));
    std::vector<const char*> values;
    for (const auto& text : texts)
        values.push_back(text.c_str());
    const ResultPointer answer(known.name.empty()
                                   ? Pq().PQexecParams(connection_, known.numbered.c_str(), count,
                                                       nullptr, values.data(), nullptr, nullptr, 0)
                                   : Pq().PQexecPrepared(connection_, known.name.c_str(), count,
                                                         values.data(), nullptr, nullptr, 0));
    Check(connection_, answer);
    Result result;
    const char* changed = Pq().PQcmdTuples(answer.get());
    std::from_chars(changed, changed + std::strlen(changed), result.changed);
    const int columns = Pq().PQnfields(answer.get());
    for (int column = 0; column < columns; ++column)
        result.columns.emplace_back(Pq().PQfname(answer.get(), column));
    for (int row = 0; row < Pq().PQntuples(answer.get()); ++row) {
        auto& values_of_row = result.rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            values_of_row.push_back(
                Pq().PQgetisnull(answer.get(), row, column)
                    ? std::nullopt
                    : std::optional<std::string>(
                          std::in_place, Pq().PQgetvalue(answer.get(), row, column),
                          static_cast<std::size_t>(Pq().PQgetlength(answer.get(), row, column))));
    }
    return result;
}

bool PostgresqlConnection::SignedInWithPassword() const {
    return Pq().PQconnectionUsedPassword(connection_) != 0;
}

void PostgresqlConnection::Execute(std::string_view sql) {
    EnsureConnected();
    const ResultPointer result(Pq().PQexec(connection_, std::string(sql).c_str()));
    Check(connection_, result);
}

} // namespace store
