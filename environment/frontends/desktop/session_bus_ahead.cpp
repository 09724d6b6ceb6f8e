/*
 * Opens the shared session connection; Qt keeps it, so the returned handle is dropped.
 */
#include "environment/frontends/desktop/session_bus_ahead.h"

#include <QDBusConnection>

namespace desktop {

void ConnectSessionBus() {
    QDBusConnection::sessionBus();
}

} // namespace desktop
