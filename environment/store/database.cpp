// Opening the store's file: a missing file is created, an existing one is only ever opened.
#include "store/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "store/store_error.h"

namespace store {
namespace {

constexpr int kBusyTimeoutMs = 5000;

std::string Describe(const std::filesystem::path& path) {
    return path.string();
}

// A new store holds password hashes, so only its owner may read it; SQLite gives its journal the
// same mode. A file that another program created meanwhile is kept and opened as it is.
void CreateForOwner(const std::filesystem::path& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file == -1 && errno != EEXIST)
        throw StoreError("cannot open database " + Describe(path) + ": " + std::strerror(errno));
    if (file != -1)
        ::close(file);
}

} // namespace

Database::Database(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error)
        throw StoreError("cannot open database " + Describe(path) + ": " + error.message());
    if (exists && !std::filesystem::is_regular_file(path, error))
        throw StoreError("cannot open database " + Describe(path) + ": not a regular file");
    if (!exists)
        CreateForOwner(path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_EXRESCODE;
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
