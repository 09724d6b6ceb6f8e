// Which database a setting names: a file path means the SQLite file, a `postgresql://` URI or a
// libpq key/value connection string ("host=... dbname=...") means a PostgreSQL server.
#pragma once

#include <string_view>

namespace store {

// True for a URI or a key/value connection string: the text starts with "postgresql://" or
// "postgres://", or with a word followed by "=". A file whose name looks like that is named with
// a folder in front ("./host=x").
bool IsServerLocation(std::string_view location);

} // namespace store
