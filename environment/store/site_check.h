// What makes a site's database unsafe: how a site set up before the server decided (one role for
// every workstation, reading every row and every password hash) is recognised, each finding with
// how to mend it. For kevo-host check and init-db.
#pragma once

#include <vector>

#include "environment/common/translation.h"
#include "environment/store/database.h"

namespace store {

// One line per finding, empty when none; a file has none (it is one person's). Works on a
// database of any schema version. Throws StoreError when the catalogue cannot be read.
std::vector<common::Message> SiteProblems(Database& db);

} // namespace store
