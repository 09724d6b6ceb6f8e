// Creating and checking the store's schema (its version is SQLite's user_version).
#include "store/schema.h"

#include <string>

#include "store/default_data.h"
#include "store/store_error.h"

namespace store {
namespace {

constexpr std::string_view kSchema = R"sql(
CREATE TABLE users (
    name TEXT PRIMARY KEY,
    user_group TEXT NOT NULL DEFAULT '',
    company TEXT NOT NULL DEFAULT '',
    paso TEXT NOT NULL DEFAULT '',
    a_adi INTEGER NOT NULL DEFAULT 0,
    a_mod INTEGER NOT NULL DEFAULT 0,
    a_bor INTEGER NOT NULL DEFAULT 0,
    a_veronly INTEGER NOT NULL DEFAULT 0,
    password_hash TEXT
);
CREATE TABLE refused_procedures (
    user_name TEXT NOT NULL,
    procedure TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (user_name, procedure)
);
CREATE TABLE process_control (
    process TEXT PRIMARY KEY COLLATE NOCASE,
    answer TEXT NOT NULL
);
CREATE TABLE control_security (
    process TEXT NOT NULL COLLATE NOCASE,
    control TEXT NOT NULL COLLATE NOCASE,
    user_group TEXT NOT NULL,
    answer TEXT NOT NULL,
    PRIMARY KEY (process, control, user_group)
);
CREATE TABLE system_variables (
    identifier TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE table_drivers (
    table_name TEXT PRIMARY KEY COLLATE NOCASE,
    driver TEXT NOT NULL
);
CREATE TABLE TAO (MARCA TEXT NOT NULL DEFAULT '');
CREATE TABLE VSY (ENVIOINCAP TEXT NOT NULL DEFAULT '');
CREATE TABLE driver_commands (
    id INTEGER PRIMARY KEY,
    table_name TEXT NOT NULL,
    command TEXT NOT NULL,
    sent_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
)sql";

int ReadVersion(Database& db) {
    auto version = db.Prepare("PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Integer(0)) : 0;
}

bool HoldsNothing(Database& db) {
    auto objects = db.Prepare("SELECT count(*) FROM sqlite_master");
    return objects.Step() && objects.Integer(0) == 0;
}

bool Create(Database& db, std::string_view user) {
    bool created = false;
    db.InTransaction([&] {
        // Another program may have created it while this one waited for the write lock.
        if (ReadVersion(db) == kSchemaVersion)
            return;
        db.Execute(kSchema);
        WriteDefaultData(db, user);
        db.Execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        created = true;
    });
    return created;
}

std::string Refusal(const Database& db, int version) {
    const std::string start = "cannot use database " + db.Path().string() + ": ";
    if (version == 0)
        return start + "it holds tables but no schema version, so it is not this system's store";
    if (version < kSchemaVersion)
        return start + "its schema version " + std::to_string(version) +
               " is older than this program's " + std::to_string(kSchemaVersion) +
               " and has no upgrade; it was left unchanged";
    return start + "its schema version " + std::to_string(version) +
           " is newer than this program's " + std::to_string(kSchemaVersion) +
           "; it was left unchanged";
}

} // namespace

bool PrepareSchema(Database& db, std::string_view signed_in_user) {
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
    if (version == kSchemaVersion)
        return false;
    if (!empty)
        throw StoreError(Refusal(db, version));
    try {
        return Create(db, signed_in_user);
    } catch (const StoreError& e) {
        throw StoreError("cannot create database " + db.Path().string() + ": " + e.what());
    }
}

} // namespace store
