// Opening the store's file: a missing or empty file is made its owner's only, one with data is only
// ever opened.
#include "environment/store/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "environment/store/store_error.h"

namespace store {
namespace {

constexpr int kBusyTimeoutMs = 30000;
// The menu's tables fit in a few dozen pages; the rest of the file is the audit, which is only
// appended to and read through once, so a cache beyond the tables would fill with audit pages that
// are never read again (SQLite's default of 2 MiB per connection grows with every launch).
constexpr const char* kCacheSize = "PRAGMA cache_size = -512"; // KiB

// A new store holds password hashes, so only its owner may read it; SQLite gives its journal the
// same mode. An empty file (one made with touch, or by another program meanwhile) becomes a new
// store too, so it is made the owner's only whatever its mode was, and refused when it belongs to
// someone else. A file with data is opened as it is.
void PrepareForOwner(const std::filesystem::path& path) {
    const auto failure = [&path](const common::Message& reason) {
        return StoreError(common::Text("cannot open database %s: %s", path.string(), reason));
    };
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file == -1 && errno == EEXIST)
        file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file == -1)
        throw failure(common::Message::Verbatim(std::strerror(errno)));
    struct stat status {};
    std::optional<common::Message> problem;
    if (::fstat(file, &status) == -1)
        problem = common::Message::Verbatim(std::strerror(errno));
    else if (!S_ISREG(status.st_mode))
        problem = common::Text("not a regular file");
    else if (status.st_size == 0 && status.st_uid != ::geteuid())
        problem = common::Text("it is an empty file of another user, and a new database is made "
                               "only in a file of its own user");
    else if (status.st_size == 0 && (status.st_mode & 07777) != 0600 && ::fchmod(file, 0600) == -1)
        problem = common::Text("cannot make it its owner's only: %s", std::strerror(errno));
    ::close(file);
    if (problem)
        throw failure(*problem);
}

// Whether a step's failure is the database refusing the values themselves.
bool RefusesTheData(int step) {
    const int primary = step & 0xff;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH;
}

// Resets the statement when the answer has been read or the step failed.
class Reset {
  public:
    explicit Reset(sqlite3_stmt* statement) : statement_(statement) {}
    ~Reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// A value that cannot be bound, or a count of values other than the statement takes, would leave
// a parameter NULL and the statement quietly matching nothing.
void BindAll(sqlite3* db, sqlite3_stmt* statement, const std::vector<Parameter>& parameters) {
    CheckParameterCount(sqlite3_bind_parameter_count(statement), parameters.size());
    int position = 1;
    for (const auto& parameter : parameters) {
        const auto* text = std::get_if<std::string>(&parameter);
        const int bound =
            text ? sqlite3_bind_text64(statement, position, text->data(), text->size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8)
                 : sqlite3_bind_int64(statement, position, std::get<std::int64_t>(parameter));
        if (bound != SQLITE_OK)
            throw StoreError(
                common::Text("cannot bind value %d: %s", position, sqlite3_errmsg(db)));
        ++position;
    }
}

std::optional<std::string> ColumnValue(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    const auto* text = sqlite3_column_text(statement, column);
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

} // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& path)
    : description_(path.string()) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error)
        throw StoreError(
            common::Text("cannot open database %s: %s", description_, error.message()));
    if (exists && !std::filesystem::is_regular_file(path, error))
        throw StoreError(common::Text("cannot open database %s: %s", description_,
                                      common::Text("not a regular file")));
    PrepareForOwner(path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const common::Message reason =
            db_ ? common::Message::Verbatim(sqlite3_errmsg(db_)) : common::Text("out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(common::Text("cannot open database %s: %s", description_, reason));
    }
    // Setting the cache reads the schema; it never waits for a lock held elsewhere: when the file
    // is locked just now, the default cache stays.
    sqlite3_exec(db_, kCacheSize, nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteConnection::~SqliteConnection() {
    for (const auto& [sql, statement] : prepared_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

sqlite3_stmt* SqliteConnection::Prepared(std::string_view sql) {
    if (const auto found = prepared_.find(sql); found != prepared_.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
        throw StoreError(common::Message::Verbatim(sqlite3_errmsg(db_)));
    prepared_.emplace(std::string(sql), statement);
    return statement;
}

Result SqliteConnection::Run(std::string_view sql, const std::vector<Parameter>& parameters) {
    sqlite3_stmt* statement = Prepared(sql);
    Reset reset(statement);
    BindAll(db_, statement, parameters);
    Result result;
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        result.columns.emplace_back(name ? name : "");
    }
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) {
            // What the connection counted is this statement's only when it writes.
            if (!sqlite3_stmt_readonly(statement))
                result.changed = sqlite3_changes64(db_);
            return result;
        }
        if (step != SQLITE_ROW)
            throw StoreError(common::Message::Verbatim(sqlite3_errmsg(db_)), RefusesTheData(step));
        auto& row = result.rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            row.push_back(ColumnValue(statement, column));
    }
}

void SqliteConnection::Execute(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError(common::Message::Verbatim(reason));
    }
}

} // namespace store
