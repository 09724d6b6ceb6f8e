// Opening the store's file: a missing file is created, an existing one is only ever opened.
#include "store/database.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "store/store_error.h"

namespace store {
namespace {

constexpr int kBusyTimeoutMs = 5000;

std::string Describe(const std::filesystem::path& path) {
    return path.string();
}

} // namespace

Database::Database(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error)
        throw StoreError("cannot open database " + Describe(path) + ": " + error.message());
    if (exists && !std::filesystem::is_regular_file(path, error))
        throw StoreError("cannot open database " + Describe(path) + ": not a regular file");
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX |
                      (exists ? 0 : SQLITE_OPEN_CREATE) | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open database " + Describe(path) + ": " + reason);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::Execute(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError("cannot use database " + Describe(path_) + ": " + reason);
    }
}

} // namespace store
