// The table source in force, as the table managers reach it.
#pragma once

#include <memory>

#include "environment/bdcom/table_source.h"

namespace bdcom {

// The installed source, or the default one; never null.
std::shared_ptr<TableSource> InstalledTableSource();

} // namespace bdcom
