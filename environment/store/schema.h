// The store's schema: created with the default data on first run, checked on every later one.
#pragma once

#include <string_view>

#include "store/database.h"

namespace store {

inline constexpr int kSchemaVersion = 1;

// Makes the database ready for use. An empty database gets the schema and the default data for
// the signed-in user in one transaction; a database of this schema version is left as it is;
// anything else is refused with a StoreError and left untouched. True when it wrote the schema.
bool PrepareSchema(Database& db, std::string_view signed_in_user);

} // namespace store
