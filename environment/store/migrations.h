// The store's schema as numbered migrations, kept here and nowhere else. Every database goes
// through the same steps: an empty one gets version 1 and the default data, then every later
// version in order; an older one gets the versions it lacks, in place, in one transaction.
//
// To change the schema, append one entry to kMigrations with the next version number. Never edit
// or reorder an entry that has landed: databases out there already hold it. Write `sql` once for
// both dialects where SQL allows; where SQLite and PostgreSQL differ (SQLite cannot add a
// constraint to a table without rebuilding it, for example), give `sqlite` and `postgresql`
// instead, and both are used in place of `sql`. In either, `{id}` stands for an integer key the
// database numbers itself (see dialect.h). An entry's statements run in one transaction with the
// version change, so a failing one leaves the database as it was.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

namespace store {

struct Migration {
    int version;
    std::string_view what; // what init-db says it did
    std::string_view sql;  // statements without parameters, for both dialects
    std::string_view sqlite = {};
    std::string_view postgresql = {};
    // Run after the migration only while a new database is being created, once the default data
    // is there (for a right the default user gets); for both dialects.
    std::string_view created = {};
};

// The mark that a database is this system's store: a table that only the migrations write, from
// version kMarkedSince on, holding one row with the application's name.
inline constexpr std::string_view kMarkerTable = "application_marker";
inline constexpr std::string_view kApplication = "KEVO";
inline constexpr int kMarkedSince = 6;

// The tables a store of a version before kMarkedSince holds, in lower case, apart from the one
// that keeps the version: a database of such a version is the store's only when it holds exactly
// these.
std::set<std::string> UnmarkedTables(int version);

// In ascending order of version, from 1 without gaps.
std::span<const Migration> Migrations();

// The version this program writes and reads: the last migration's.
int LatestVersion();

} // namespace store
