// The stack a started thread is given for a requested size.
#pragma once

#include <cstddef>

namespace winrt::detail {

// Largest stack a start tries when pthread_create keeps refusing a smaller one.
inline constexpr std::size_t kLargestStack = std::size_t{8} << 20;

// The requested size raised to the platform's minimum (and, in sanitizer builds, to a floor the
// instrumentation needs) and rounded up to whole pages.
std::size_t StackFor(std::size_t requested);

} // namespace winrt::detail
