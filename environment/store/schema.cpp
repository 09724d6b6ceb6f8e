// Applying the migrations (the version a file holds is SQLite's user_version).
#include "store/schema.h"

#include <string>

#include "store/default_data.h"
#include "store/store_error.h"

namespace store {
namespace {

int ReadVersion(Database& db) {
    auto version = db.Prepare("PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Integer(0)) : 0;
}

bool HoldsNothing(Database& db) {
    auto objects = db.Prepare("SELECT count(*) FROM sqlite_master");
    return objects.Step() && objects.Integer(0) == 0;
}

std::string_view SqlOf(const Migration& migration) {
    return migration.sqlite.empty() ? migration.sql : migration.sqlite;
}

// Applies the migrations after the version the database holds once this program has the write
// lock (another program may have applied some meanwhile). The version it started from.
int Upgrade(Database& db, std::string_view user, std::span<const Migration> migrations) {
    int from = 0;
    db.InTransaction([&] {
        from = ReadVersion(db);
        if (from > migrations.back().version)
            throw StoreError("another program made its schema version " + std::to_string(from) +
                             ", newer than this program's");
        for (const Migration& migration : migrations) {
            if (migration.version <= from)
                continue;
            db.Execute(SqlOf(migration));
            if (migration.version == 1)
                WriteDefaultData(db, user);
        }
        if (from < migrations.back().version)
            db.Execute("PRAGMA user_version = " + std::to_string(migrations.back().version));
    });
    return from;
}

std::string Refusal(const Database& db, int version, int latest) {
    const std::string start = "cannot use database " + db.Path().string() + ": ";
    if (version == 0)
        return start + "it holds tables but no schema version, so it is not this system's store";
    return start + "its schema version " + std::to_string(version) +
           " is newer than this program's " + std::to_string(latest) + "; it was left unchanged";
}

} // namespace

SchemaChange PrepareSchema(Database& db, std::string_view signed_in_user,
                           std::span<const Migration> migrations) {
    const int latest = migrations.back().version;
    int version = 0;
    bool empty = false;
    try {
        // One read transaction, so that both answers come from the same state of the file.
        db.Execute("BEGIN");
        version = ReadVersion(db);
        empty = version == 0 && HoldsNothing(db);
        db.Execute("COMMIT");
    } catch (const StoreError& e) {
        throw StoreError("cannot read database " + db.Path().string() + ": " + e.what());
    }
    if (version == latest)
        return {version, version};
    if (version > latest || (version == 0 && !empty))
        throw StoreError(Refusal(db, version, latest));
    try {
        return {Upgrade(db, signed_in_user, migrations), latest};
    } catch (const StoreError& e) {
        throw StoreError("cannot " + std::string(version == 0 ? "create" : "upgrade") +
                         " database " + db.Path().string() + ": " + e.what());
    }
}

} // namespace store
