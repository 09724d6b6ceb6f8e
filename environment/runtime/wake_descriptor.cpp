// The wake-up descriptor: a non-blocking eventfd, and poll(2) on it.
#include "environment/runtime/wake_descriptor.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace winrt::control {

WakeDescriptor::WakeDescriptor() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0)
        throw std::runtime_error(std::string("cannot create a wake-up descriptor: ") +
                                 std::strerror(errno));
}

WakeDescriptor::~WakeDescriptor() {
    close(fd_);
}

void WakeDescriptor::Wake() const {
    const std::uint64_t one = 1;
    // A full counter is still readable, so a failed write loses no wake-up.
    [[maybe_unused]] const auto written = write(fd_, &one, sizeof one);
}

void WakeDescriptor::Drain() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read_bytes = read(fd_, &count, sizeof count);
}

bool WakeDescriptor::Wait(std::optional<std::chrono::milliseconds> timeout) const {
    const bool woken = WaitReadable(&fd_, 1, timeout);
    Drain();
    return woken;
}

bool WaitReadable(const int* descriptors, int count,
                  std::optional<std::chrono::milliseconds> timeout) {
    constexpr int kMostDescriptors = 4;
    std::array<pollfd, kMostDescriptors> polled{};
    const int used = std::min(count, kMostDescriptors);
    for (int i = 0; i < used; ++i)
        polled[static_cast<std::size_t>(i)] = {descriptors[i], POLLIN, 0};
    const int milliseconds = timeout ? static_cast<int>(std::max<std::int64_t>(
                                           0, std::min<std::int64_t>(timeout->count(), INT32_MAX)))
                                     : -1;
    const int ready = poll(polled.data(), static_cast<nfds_t>(used), milliseconds);
    return ready != 0;
}

} // namespace winrt::control
