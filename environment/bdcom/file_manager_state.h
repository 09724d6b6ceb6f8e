// What a table manager keeps between calls: whether its table is open, where it stands, and the
// record buffer.
#pragma once

#include "environment/bdcom/table_source.h"
#include "platform/shared_data.h"

struct FileManager::State {
    bool open = false;
    int position = 0; // the last record read; 0 before the first
    bdcom::TableRecord buffer;
};
