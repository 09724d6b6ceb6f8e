// Bringing a database to the schema this program knows, through the migrations.
#pragma once

#include <span>
#include <string_view>

#include "environment/store/database.h"
#include "environment/store/migrations.h"

namespace store {

// The schema versions a database had before and after PrepareSchema; equal when it did nothing.
struct SchemaChange {
    int from = 0;
    int to = 0;
    bool Created() const { return from == 0 && to > 0; }
    bool Changed() const { return from != to; }
};

enum class SchemaUse {
    Prepare, // create or upgrade the schema when it is missing or older
    Require, // refuse a missing or older schema and change nothing
};

// Makes the database ready for use. An empty database gets every migration and, after version 1,
// the default data for the signed-in user; an older one gets the migrations it lacks; all in one
// transaction, so a failure leaves it as it was. A database of a newer version, one that holds
// tables but is not a store, and with SchemaUse::Require one that is empty or older, is refused
// with a StoreError and left untouched.
// True when the database holds this system's store, of any version (see migrations.h); false for
// an empty one. Reads only the catalogue and the store's mark. Throws StoreError.
bool HoldsTheStore(Database& db);

SchemaChange PrepareSchema(Database& db, std::string_view signed_in_user, SchemaUse use,
                           std::span<const Migration> migrations = Migrations());

} // namespace store
