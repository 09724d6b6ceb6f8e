// The environment a program run from the menu starts with: the person's, without what belongs to
// the host alone.
#pragma once

#include <vector>

namespace winrt::detail {

// Every "NAME=value" entry of the given environment but libpq's (PG..., which name the server,
// the role, a password or the file that holds it) and the host's own (KEVO_...), apart from the
// stand-in executables' log, which is theirs. The entries are the given ones, not copies, and the
// list ends with a null pointer, ready for exec.
std::vector<char*> LaunchEnvironment(char* const* environment);

} // namespace winrt::detail
