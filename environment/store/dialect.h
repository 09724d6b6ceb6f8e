// Where SQLite and PostgreSQL differ, for the store's own statements: everything else the store
// sends is the same text to both. Statements here take no parameters.
#pragma once

#include <string>
#include <string_view>

#include "environment/store/migrations.h"

namespace store {

// How long a statement on a PostgreSQL server waits for a lock (its lock_timeout).
inline constexpr int kServerLockTimeoutSeconds = 10;

struct Dialect {
    // Runs before version 1 on an empty database, in the same transaction.
    std::string_view bootstrap;
    // One row, two integers: not 0 when the database records a schema version, and how many
    // tables, views, indexes and sequences it holds of its own.
    std::string_view schema_state;
    // One column, one row per table the database holds of its own, by name.
    std::string_view table_names;
    // The table that holds the version, where the version is kept in a table.
    std::string_view version_table;
    // One row, one integer; only where the version is recorded.
    std::string_view read_version;
    // Followed by the version number.
    std::string_view write_version;
    // Inside a schema-changing transaction, before the version is read: takes the lock that any
    // other program changing the schema holds, at once (one row: 1 when taken, else 0), or
    // waiting at most lock_wait_seconds.
    std::string_view try_lock_schema;
    std::string_view lock_schema;
    int lock_wait_seconds;
    // One row, one text: who holds the schema's lock.
    std::string_view schema_lock_holder;
    std::string_view begin_write;
    // A transaction whose reads all see the database as it was at its first read.
    std::string_view begin_read;
    // What `{id}` stands for in the store's SQL: an integer key the database numbers itself.
    std::string_view id_column;

    std::string_view MigrationSql(const Migration& migration) const;
    // The SQL with `{id}` replaced.
    std::string Expand(std::string_view sql) const;
};

const Dialect& SqliteDialect();
const Dialect& PostgresqlDialect();

} // namespace store
