#include "environment/frontends/desktop/session_bus_ahead.h"

#include <QDBusConnection>
#include <system_error>

namespace desktop {

// Where the thread cannot be started, Qt connects when the event loop starts, as it would have;
// a bus that refuses the connection is Qt's to report then, as before.
SessionBusAhead::SessionBusAhead() {
    try {
        connector_ = std::thread([] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
    }
}

SessionBusAhead::~SessionBusAhead() {
    Wait();
}

void SessionBusAhead::Wait() {
    if (connector_.joinable())
        connector_.join();
}

} // namespace desktop
