// The shared waiter for ended programs, and the thread of its own a child gets without it.
#include "environment/runtime/child_reaper.h"

#include <sys/epoll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

namespace winrt::detail {

namespace {

void Collect(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
}

void WaitInThreadOfItsOwn(pid_t child) {
    try {
        std::thread([child] { Collect(child); }).detach();
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "kevo: cannot watch process %d: %s\n", static_cast<int>(child),
                     error.what());
    }
}

// The shared waiter: one epoll set holds a descriptor per child, readable once the child has
// ended, with the child's number beside it. A launch adds to the set while the waiter waits on
// it, so telling the waiter of a new child wakes nobody.
class Reaper {
  public:
    // Nullptr when the waiter cannot run here. It lives as long as the process, since its thread
    // may still wait while the process ends.
    static Reaper* Instance() {
        static Reaper* const reaper = Started();
        return reaper;
    }

    // False when the child cannot be watched here.
    bool Add(pid_t child) {
        const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
        if (descriptor < 0)
            return false;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = static_cast<std::uint64_t>(static_cast<std::uint32_t>(child)) << 32 |
                         static_cast<std::uint32_t>(descriptor);
        if (::epoll_ctl(set_, EPOLL_CTL_ADD, descriptor, &event) != 0) {
            ::close(descriptor);
            return false;
        }
        return true;
    }

  private:
    explicit Reaper(int set) : set_(set) {}

    static Reaper* Started() {
        const int set = ::epoll_create1(EPOLL_CLOEXEC);
        if (set < 0) {
            std::fprintf(stderr, "kevo: cannot make the set of running programs: %s\n",
                         std::strerror(errno));
            return nullptr;
        }
        auto* reaper = new Reaper(set);
        try {
            std::thread([reaper] { reaper->Run(); }).detach();
            return reaper;
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "kevo: cannot start the waiter for ended programs: %s\n",
                         failure.what());
            ::close(set);
            delete reaper;
            return nullptr;
        }
    }

    [[noreturn]] void Run() const {
        epoll_event ended[16];
        for (;;) {
            const int count = ::epoll_wait(set_, ended, 16, -1);
            for (int i = 0; i < count; ++i) {
                const std::uint64_t data = ended[i].data.u64;
                const int descriptor = static_cast<int>(data & 0xffffffffu);
                Collect(static_cast<pid_t>(data >> 32));
                // Out of the set first: a process forked meanwhile may hold the descriptor too,
                // and then closing ours alone would leave it in the set, reported again under a
                // number that by then names another file.
                ::epoll_ctl(set_, EPOLL_CTL_DEL, descriptor, nullptr);
                ::close(descriptor);
            }
        }
    }

    const int set_;
};

} // namespace

void ReapWhenDone(pid_t child) {
    Reaper* reaper = Reaper::Instance();
    if (reaper == nullptr || !reaper->Add(child))
        WaitInThreadOfItsOwn(child);
}

} // namespace winrt::detail
