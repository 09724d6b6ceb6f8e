// The session bus, connected ahead while the frame is built: Qt's accessibility connects to it
// when the event loop starts, and until then the connection (or, with no bus running, the attempt
// to launch one) would hold up the frame's first paint.
#pragma once

namespace desktop {

// Connects to the session bus, or finds it refused; a refusal is Qt's to report when the event
// loop starts, as before. Started after the application object, which the connection needs, and
// waited for before the event loop starts, where the accessibility would wait for it anyway, so
// that no thread is left when the loop ends the process (a lost display).
void ConnectSessionBus();

} // namespace desktop
