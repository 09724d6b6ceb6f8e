// Applying the migrations; where the version is kept is the dialect's (SQLite's user_version).
#include "environment/store/schema.h"

#include <string>

#include "environment/store/default_data.h"
#include "environment/store/store_error.h"

namespace store {
namespace {

std::int64_t FirstInteger(Database& db, std::string_view sql) {
    auto query = db.Prepare(sql);
    return query.Step() ? query.Integer(0) : 0;
}

struct SchemaState {
    int version = 0;
    bool empty = false; // holds nothing of its own
};

// Two statements, as few as the dialects allow. Nothing here needs the two answers from one state
// of the database: changing the schema reads them again under its lock.
SchemaState ReadState(Database& db) {
    const Dialect& dialect = db.SqlDialect();
    auto state = db.Prepare(dialect.schema_state);
    if (!state.Step())
        return {};
    const int version =
        state.Integer(0) == 0 ? 0 : static_cast<int>(FirstInteger(db, dialect.read_version));
    return {version, version == 0 && state.Integer(1) == 0};
}

int ReadVersion(Database& db) {
    return ReadState(db).version;
}

std::string NewerRefusal(int version, int latest) {
    return "its schema version " + std::to_string(version) + " is newer than this program's " +
           std::to_string(latest) + "; it was left unchanged";
}

// Applies the migrations after the version the database holds once this program has the write
// lock (another program may have applied some meanwhile). The version it started from.
int Upgrade(Database& db, std::string_view user, std::span<const Migration> migrations) {
    const Dialect& dialect = db.SqlDialect();
    const int latest = migrations.back().version;
    int from = 0;
    db.InTransaction([&] {
        if (!dialect.lock_schema.empty())
            FirstInteger(db, dialect.lock_schema);
        from = ReadVersion(db);
        if (from > latest)
            throw StoreError("another program has meanwhile made it newer: " +
                             NewerRefusal(from, latest));
        if (from == 0 && !dialect.bootstrap.empty())
            db.Execute(dialect.bootstrap);
        for (const Migration& migration : migrations) {
            if (migration.version <= from)
                continue;
            db.Execute(dialect.Expand(dialect.MigrationSql(migration)));
            if (migration.version == 1)
                WriteDefaultData(db, user);
            if (from == 0 && !migration.created.empty())
                db.Execute(migration.created);
        }
        if (from < latest)
            db.Execute(std::string(dialect.write_version) + std::to_string(latest));
    });
    return from;
}

std::string Refusal(int version, bool empty, int latest) {
    if (version == 0 && !empty)
        return "it holds tables but no schema version, so it is not this system's store";
    if (version > latest)
        return NewerRefusal(version, latest);
    if (version == 0)
        return "it holds no schema yet; an administrator creates it with kevo-host init-db";
    return "its schema version " + std::to_string(version) + " is older than this program's " +
           std::to_string(latest) + "; an administrator upgrades it with kevo-host init-db";
}

} // namespace

SchemaChange PrepareSchema(Database& db, std::string_view signed_in_user, SchemaUse use,
                           std::span<const Migration> migrations) {
    const int latest = migrations.back().version;
    int version = 0;
    bool empty = false;
    try {
        const SchemaState state = ReadState(db);
        version = state.version;
        empty = state.empty;
    } catch (const StoreError& e) {
        throw StoreError("cannot read database " + db.Description() + ": " + e.what());
    }
    if (version == latest)
        return {version, version};
    const bool refused = version > latest || (version == 0 && !empty) || use == SchemaUse::Require;
    if (refused)
        throw StoreError("cannot use database " + db.Description() + ": " +
                         Refusal(version, empty, latest));
    try {
        return {Upgrade(db, signed_in_user, migrations), latest};
    } catch (const StoreError& e) {
        throw StoreError("cannot " + std::string(version == 0 ? "create" : "upgrade") +
                         " the schema of database " + db.Description() + ": " + e.what());
    }
}

} // namespace store
