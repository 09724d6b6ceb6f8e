// Where SQLite and PostgreSQL differ, for the store's own statements: everything else the store
// sends is the same text to both. Statements here take no parameters.
#pragma once

#include <string>
#include <string_view>

#include "environment/store/migrations.h"

namespace store {

struct Dialect {
    // Runs before version 1 on an empty database, in the same transaction.
    std::string_view bootstrap;
    // One row, two integers: not 0 when the database records a schema version, and how many
    // tables, views, indexes and sequences it holds of its own.
    std::string_view schema_state;
    // One row, one integer; only where the version is recorded.
    std::string_view read_version;
    // Followed by the version number.
    std::string_view write_version;
    // Inside a schema-changing transaction, before the version is read: waits for any other
    // program changing the schema.
    std::string_view lock_schema;
    std::string_view begin_write;
    // What `{id}` and `{row_order}` stand for in the store's SQL: an integer key the database
    // numbers itself, and the order rows were written in for a table without a key.
    std::string_view id_column;
    std::string_view row_order;

    std::string_view MigrationSql(const Migration& migration) const;
    // The SQL with `{id}` and `{row_order}` replaced.
    std::string Expand(std::string_view sql) const;
};

const Dialect& SqliteDialect();
const Dialect& PostgresqlDialect();

} // namespace store
