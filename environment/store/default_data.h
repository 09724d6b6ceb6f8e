// The embedded default data: one signed-in user with every right, the system variables and the
// shared tables' single records, so the menu is complete out of the box.
#pragma once

#include <string_view>

#include "environment/store/database.h"

namespace store {

// Writes the default rows for the user; runs inside the schema's creating transaction.
void WriteDefaultData(Database& db, std::string_view user);

} // namespace store
