// Version 1 is the schema the first store files were created with.
#include "store/migrations.h"

#include <array>

namespace store {
namespace {

constexpr std::string_view kVersion1 = R"sql(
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
    id {id},
    table_name TEXT NOT NULL,
    command TEXT NOT NULL,
    sent_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
)sql";

constexpr std::array kMigrations = {
    Migration{1, "users, security answers, system variables and the shared tables", kVersion1},
};

} // namespace

std::span<const Migration> Migrations() {
    return kMigrations;
}

int LatestVersion() {
    return kMigrations.back().version;
}

} // namespace store
