// libpq with prepared statements in text form; `?` placeholders become PostgreSQL's `$1`, `$2`...
#include "store/postgresql_connection.h"

#include <libpq-fe.h>

#include <array>
#include <cstring>
#include <memory>

#include "store/store_error.h"

namespace store {
namespace {

using ParsedOptions = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

ParsedOptions Parse(const std::string& connection_string) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection_string.c_str(), &error);
    // libpq's reason may quote a piece of the string, and so of a password in it.
    PQfreemem(error);
    if (!options)
        throw StoreError("cannot use the database connection string: it is neither a list of "
                         "key=value settings nor a postgresql:// URI");
    return {options, &PQconninfoFree};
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

using ResultPointer = std::unique_ptr<PGresult, decltype(&PQclear)>;

void IgnoreNotice(void*, const char*) {}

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

std::string ServerVersionProblem(int server_version) {
    const int major = server_version / 10000;
    if (major == kServerMajorVersion)
        return {};
    return "its server is PostgreSQL " + std::to_string(major) + ", and this program works with " +
           std::to_string(kServerMajorVersion) + " only";
}

PostgresqlConnection::PostgresqlConnection(const std::string& connection_string)
    : description_(DescribeConnectionString(connection_string)) {
    if (HoldsPassword(Parse(connection_string)))
        throw StoreError("cannot use database " + description_ +
                         ": its connection string holds a password, which is refused; put the "
                         "password in ~/.pgpass (or the file PGPASSFILE names) or a service file");
    const std::array<const char*, 4> keywords = {"dbname", "fallback_application_name",
                                                 "client_encoding", nullptr};
    const std::array<const char*, 4> values = {connection_string.c_str(), "kevo-host", "UTF8",
                                               nullptr};
    connection_ = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!connection_)
        throw StoreError("cannot connect to database " + description_ + ": out of memory");
    PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string reason = OneLine(PQerrorMessage(connection_));
        PQfinish(connection_);
        throw StoreError("cannot connect to database " + description_ + ": " + reason);
    }
    if (const auto problem = ServerVersionProblem(PQserverVersion(connection_)); !problem.empty()) {
        PQfinish(connection_);
        throw StoreError("cannot use database " + description_ + ": " + problem);
    }
}

PostgresqlConnection::~PostgresqlConnection() {
    PQfinish(connection_);
}

void PostgresqlConnection::EnsureConnected() {
    if (PQstatus(connection_) == CONNECTION_OK)
        return;
    prepared_.clear();
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK)
        throw StoreError("cannot connect again to the server: " +
                         OneLine(PQerrorMessage(connection_)));
}

namespace {

// Throws with the server's reason unless the result is a success.
void Check(PGconn* connection, const ResultPointer& result) {
    const auto status = PQresultStatus(result.get());
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return;
    if (PQstatus(connection) != CONNECTION_OK)
        throw StoreError("the connection to the server was lost (" +
                         OneLine(PQerrorMessage(connection)) +
                         "); it is opened again at the next use");
    const char* primary = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
    throw StoreError(OneLine(primary ? primary : PQerrorMessage(connection)));
}

} // namespace

const std::string& PostgresqlConnection::PreparedName(std::string_view sql, int parameter_count) {
    if (const auto found = prepared_.find(sql); found != prepared_.end())
        return found->second;
    int count = 0;
    const std::string numbered = NumberedPlaceholders(sql, count);
    if (count != parameter_count)
        throw StoreError("the statement takes " + std::to_string(count) + " values, not " +
                         std::to_string(parameter_count));
    std::string name = "kevo" + std::to_string(prepared_.size() + 1);
    const ResultPointer prepared(PQprepare(connection_, name.c_str(), numbered.c_str(), 0, nullptr),
                                 &PQclear);
    Check(connection_, prepared);
    return prepared_.emplace(std::string(sql), std::move(name)).first->second;
}

Result PostgresqlConnection::Run(std::string_view sql, const std::vector<Parameter>& parameters) {
    EnsureConnected();
    const int count = static_cast<int>(parameters.size());
    const std::string& name = PreparedName(sql, count);
    std::vector<std::string> texts;
    texts.reserve(parameters.size());
    for (const auto& parameter : parameters)
        texts.push_back(std::holds_alternative<std::string>(parameter)
                            ? std::get<std::string>(parameter)
                            : std::to_string(std::get<std::int64_t>(parameter)));
    std::vector<const char*> values;
    for (const auto& text : texts)
        values.push_back(text.c_str());
    const ResultPointer answer(
        PQexecPrepared(connection_, name.c_str(), count, values.data(), nullptr, nullptr, 0),
        &PQclear);
    Check(connection_, answer);
    Result result;
    const int columns = PQnfields(answer.get());
    for (int column = 0; column < columns; ++column)
        result.columns.emplace_back(PQfname(answer.get(), column));
    for (int row = 0; row < PQntuples(answer.get()); ++row) {
        auto& values_of_row = result.rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            values_of_row.push_back(
                PQgetisnull(answer.get(), row, column)
                    ? std::nullopt
                    : std::optional<std::string>(
                          std::in_place, PQgetvalue(answer.get(), row, column),
                          static_cast<std::size_t>(PQgetlength(answer.get(), row, column))));
    }
    return result;
}

void PostgresqlConnection::Execute(std::string_view sql) {
    EnsureConnected();
    const ResultPointer result(PQexec(connection_, std::string(sql).c_str()), &PQclear);
    Check(connection_, result);
}

} // namespace store
