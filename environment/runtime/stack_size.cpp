#include "environment/runtime/stack_size.h"

#include <algorithm>
#include <climits>
#include <pthread.h>
#include <unistd.h>

namespace winrt::detail {

namespace {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define KEVO_RUNTIME_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define KEVO_RUNTIME_SANITIZED 1
#endif
#endif

#ifdef KEVO_RUNTIME_SANITIZED
// ThreadSanitizer and AddressSanitizer keep their own frames and shadow state on the thread's
// stack; 25000 bytes overflow at once, so sanitizer builds give every thread at least 512 KiB.
constexpr std::size_t kFloor = std::size_t{512} << 10;
#else
constexpr std::size_t kFloor = 0;
#endif

std::size_t PlatformMinimum() {
    const long minimum = sysconf(_SC_THREAD_STACK_MIN);
    return minimum > 0 ? static_cast<std::size_t>(minimum) : PTHREAD_STACK_MIN;
}

std::size_t PageSize() {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

} // namespace

std::size_t StackFor(std::size_t requested) {
    const std::size_t stack = std::max({requested, PlatformMinimum(), kFloor});
    const std::size_t page = PageSize();
    return (stack + page - 1) / page * page;
}

} // namespace winrt::detail
