// Applying the migrations; where the version is kept is the dialect's (SQLite's user_version).
#include "environment/store/schema.h"

#include <optional>
#include <set>
#include <string>

#include "environment/common/echoed_text.h"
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

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Why a database that holds tables is not this system's store, or nothing when it is: it carries
// the marker, or was made before the marker and holds exactly the tables of its version.
std::optional<common::Message> ForeignReason(Database& db, int version) {
    if (version == 0)
        return common::Text("it holds tables but no schema version");
    const Dialect& dialect = db.SqlDialect();
    std::set<std::string> tables;
    auto names = db.Prepare(dialect.table_names);
    while (names.Step())
        tables.insert(Lower(names.Text(0)));
    tables.erase(std::string(dialect.version_table));
    if (tables.contains(std::string(kMarkerTable))) {
        auto marker = db.Prepare("SELECT application FROM application_marker");
        bool ours = false, other = false;
        while (marker.Step())
            (marker.Text(0) == kApplication ? ours : other) = true;
        if (ours && !other)
            return std::nullopt;
        return common::Text("its application_marker names another application");
    }
    if (version >= kMarkedSince)
        return common::Text("it records schema version %d but holds no application_marker",
                            version);
    if (tables != UnmarkedTables(version))
        return common::Text("its tables are not those of this system's store at schema version %d",
                            version);
    return std::nullopt;
}

common::Message NewerRefusal(int version, int latest) {
    return common::Text("its schema version %d is newer than this program's %d; it was left "
                        "unchanged",
                        version, latest);
}

// Waits for another program that changes the schema, or holds its lock, at most the dialect's lock
// wait; one that holds it longer is named.
void LockSchema(Database& db) {
    const Dialect& dialect = db.SqlDialect();
    if (dialect.lock_schema.empty() || FirstInteger(db, dialect.try_lock_schema) != 0)
        return;
    auto holder = db.Prepare(dialect.schema_lock_holder);
    const common::Message held_by = holder.Step()
                                        ? common::Message::Verbatim(common::Echoed(holder.Text(0)))
                                        : common::Text("another session");
    try {
        FirstInteger(db, dialect.lock_schema);
    } catch (const StoreError& e) {
        throw StoreError(common::Text("the schema's lock is held by %s, which did not give it up "
                                      "within %d s (%s)",
                                      held_by, dialect.lock_wait_seconds, e.Said()));
    }
}

// Applies the migrations after the version the database holds once this program has the write
// lock (another program may have applied some meanwhile). The version it started from.
int Upgrade(Database& db, std::string_view user, std::span<const Migration> migrations) {
    const Dialect& dialect = db.SqlDialect();
    const int latest = migrations.back().version;
    int from = 0;
    db.InTransaction([&] {
        LockSchema(db);
        from = ReadVersion(db);
        if (from > latest)
            throw StoreError(common::Text("another program has meanwhile made it newer: %s",
                                          NewerRefusal(from, latest)));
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

common::Message Refusal(int version, int latest) {
    if (version > latest)
        return NewerRefusal(version, latest);
    if (version == 0)
        return common::Text(
            "it holds no schema yet; an administrator creates it with kevo-host init-db");
    return common::Text("its schema version %d is older than this program's %d; an administrator "
                        "upgrades it with kevo-host init-db",
                        version, latest);
}

} // namespace

bool HoldsTheStore(Database& db) {
    const SchemaState state = ReadState(db);
    return !state.empty && !ForeignReason(db, state.version);
}

SchemaChange PrepareSchema(Database& db, std::string_view signed_in_user, SchemaUse use,
                           std::span<const Migration> migrations) {
    const int latest = migrations.back().version;
    int version = 0;
    std::optional<common::Message> foreign;
    try {
        const SchemaState state = ReadState(db);
        version = state.version;
        if (!state.empty)
            foreign = ForeignReason(db, version);
    } catch (const StoreError& e) {
        throw StoreError(common::Text("cannot read database %s: %s", db.Description(), e.Said()));
    }
    if (foreign)
        throw StoreError(common::Text("cannot use database %s: not a KEVO database (%s); it was "
                                      "left unchanged",
                                      db.Description(), *foreign));
    if (version == latest)
        return {version, version};
    if (version > latest || use == SchemaUse::Require)
        throw StoreError(
            common::Text("cannot use database %s: %s", db.Description(), Refusal(version, latest)));
    try {
        return {Upgrade(db, signed_in_user, migrations), latest};
    } catch (const StoreError& e) {
        throw StoreError(version == 0 ? common::Text("cannot create the schema of database %s: %s",
                                                     db.Description(), e.Said())
                                      : common::Text("cannot upgrade the schema of database %s: %s",
                                                     db.Description(), e.Said()));
    }
}

} // namespace store
