// A connection to the store's SQLite file: opened without ever overwriting a file that exists, and
// closed when it goes out of scope.
#pragma once

#include <filesystem>
#include <map>

#include "environment/store/connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class SqliteConnection : public Connection {
  public:
    // Opens the file, creating an empty one, readable by its owner only, when none is at the path.
    explicit SqliteConnection(const std::filesystem::path& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const Dialect& SqlDialect() const override { return SqliteDialect(); }
    const std::string& Description() const override { return description_; }
    Result Run(std::string_view sql, const std::vector<Parameter>& parameters) override;
    void Execute(std::string_view sql) override;
    bool SignedInWithPassword() const override { return false; }

  private:
    sqlite3_stmt* Prepared(std::string_view sql);

    std::string description_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> prepared_;
};

} // namespace store
