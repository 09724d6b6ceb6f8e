// The handlers only store the signal and write the wake-up descriptor, both async-signal-safe.
#include "environment/host/end_signals.h"

#include <atomic>
#include <stdexcept>

namespace host {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGHUP};

// The first signal caught since the object was made; 0 stands for none.
std::atomic<int> caught{0};
std::atomic<const winrt::control::WakeDescriptor*> wake_to_write{nullptr};
struct sigaction previous[2];
bool installed[2] = {false, false};

void OnSignal(int signal_number) {
    // Only a 0 is replaced, so SIGHUP followed by SIGTERM leaves SIGHUP in place, while both write
    // the wake-up.
    int none = 0;
    caught.compare_exchange_strong(none, signal_number);
    if (const auto* wake = wake_to_write.load())
        wake->Wake();
}

} // namespace

EndSignals::EndSignals(const winrt::control::WakeDescriptor& wake) {
    if (wake_to_write.exchange(&wake) != nullptr)
        throw std::logic_error("the end signals are caught already");
    // Reset before a handler goes in; done later, it could wipe out a signal that had just
    // arrived.
    caught = 0;
    for (int i = 0; i < 2; ++i) {
        struct sigaction now {};
        sigaction(kCaught[i], nullptr, &now);
        // The query changes nothing, so an ignored signal keeps its disposition, and the false
        // entry makes the destructor pass over it.
        installed[i] = now.sa_handler != SIG_IGN;
        if (!installed[i])
            continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(kCaught[i], &action, &previous[i]);
    }
}

EndSignals::~EndSignals() {
    // The old handlers return before the pointer is cleared, so a signal that comes between the
    // two iterations still finds its descriptor.
    for (int i = 0; i < 2; ++i)
        if (installed[i])
            sigaction(kCaught[i], &previous[i], nullptr);
    wake_to_write = nullptr;
}

int EndSignals::Caught() const {
    return caught.load();
}

std::string SignalName(int signal_number) {
    if (signal_number == SIGTERM)
        return "SIGTERM";
    if (signal_number == SIGHUP)
        return "SIGHUP";
    return "signal " + std::to_string(signal_number);
}

} // namespace host
