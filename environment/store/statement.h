// One statement with its bound parameters, run on its connection at the first Step and read row
// by row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "environment/store/connection.h"

namespace store {

class Statement {
  public:
    Statement(Connection& connection, std::string_view sql);

    // Binds parameters from 1, in call order.
    Statement& Bind(std::string_view value);
    Statement& Bind(std::int64_t value);

    // Advances to the next row; false when there is none.
    bool Step();
    // Runs a statement that returns no rows; the rows it wrote or removed.
    std::int64_t Run();

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    std::string Text(int column) const;
    std::int64_t Integer(int column) const;
    bool IsNull(int column) const;

  private:
    const std::optional<std::string>& Value(int column) const;

    Connection& connection_;
    std::string sql_;
    std::vector<Parameter> parameters_;
    std::optional<Result> result_;
    std::size_t next_row_ = 0;
};

} // namespace store
