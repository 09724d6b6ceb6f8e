// The collection of the exit status of every program the runtime started, so that none is left a
// zombie and no launch waits for a thread to be started for it.
#pragma once

#include <sys/types.h>

namespace winrt::detail {

// Hands a started child over to be waited for; returns at once. One shared thread collects every
// child's status as it ends; where that thread or a descriptor for the child cannot be had, a
// thread of the child's own waits for it instead.
void ReapWhenDone(pid_t child);

} // namespace winrt::detail
