// The rows of a menu as administrators' listings print them: the fields the module stored, the
// level as the menu opens and the path of each row from the root.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/menu_entry.h"

namespace host {

enum class ListingFormat { Plain, Tsv, Json };

struct ListedRow {
    std::string order;
    int level = 0;        // as the menu opens: negative for a node that opens closed
    int stored_level = 0; // LEVEL as the module stored it in the queue
    std::string text, key, process, branch;
    std::string path; // the texts from the root, joined with " › "
};

std::vector<ListedRow> ListedRows(const std::vector<QPRCRecord>& rows);

// Plain: a heading, then one tab-separated line per row: order, level, text, key, process,
// branch. Tsv: the same with stored_level after level and path at the end. Json: one array of
// objects with the fields of Tsv.
void WriteListing(const std::vector<ListedRow>& rows, ListingFormat format, std::ostream& out);

} // namespace host
