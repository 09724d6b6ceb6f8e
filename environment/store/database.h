// One SQLite connection to the store's file: opened without ever creating or overwriting a file
// that exists, and closed when it goes out of scope.
#pragma once

#include <filesystem>
#include <string_view>

#include "store/statement.h"

struct sqlite3;

namespace store {

class Database {
  public:
    // Opens the file, creating an empty one only when none exists at the path.
    explicit Database(const std::filesystem::path& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
    // Runs statements without parameters (the fixed schema).
    void Execute(std::string_view sql);
    // Runs the work in one transaction, rolled back when it throws.
    template <class Work> void InTransaction(Work&& work) {
        Execute("BEGIN IMMEDIATE");
        try {
            work();
            Execute("COMMIT");
        } catch (...) {
            Execute("ROLLBACK");
            throw;
        }
    }

  private:
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
};

} // namespace store
