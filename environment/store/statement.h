// One prepared SQLite statement with bound parameters, finalized when it goes out of scope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds parameters from 1, in call order.
    Statement& Bind(std::string_view value);
    Statement& Bind(std::int64_t value);

    // Advances to the next row; false when there is none.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    std::string Text(int column) const;
    std::int64_t Integer(int column) const;
    bool IsNull(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int next_parameter_ = 1;
};

} // namespace store
