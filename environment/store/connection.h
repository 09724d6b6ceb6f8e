// One connection to a database, SQLite's or a PostgreSQL server's: what the store needs of either.
// Every value reaches the database as a bound parameter; statements are prepared once per
// connection and reused. Failures throw StoreError with the database's own reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "environment/store/dialect.h"

namespace store {

using Parameter = std::variant<std::string, std::int64_t>;

// A statement's whole answer, as text: a null value is nullopt.
struct Result {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
    std::int64_t changed = 0; // the rows an INSERT, UPDATE or DELETE wrote or removed
};

class Connection {
  public:
    virtual ~Connection() = default;

    virtual const Dialect& SqlDialect() const = 0;
    // The database as messages show it: the file's path, or the connection string without any
    // password.
    virtual const std::string& Description() const = 0;

    // One statement with `?` for each parameter, in order.
    virtual Result Run(std::string_view sql, const std::vector<Parameter>& parameters) = 0;
    // Statements without parameters (the schema).
    virtual void Execute(std::string_view sql) = 0;
    // True when the server asked for the role's password and got it; never for a file.
    virtual bool SignedInWithPassword() const = 0;
};

// Throws StoreError, in the same words for both databases, unless a statement that takes `taken`
// values is given exactly that many.
void CheckParameterCount(int taken, std::size_t given);

} // namespace store
