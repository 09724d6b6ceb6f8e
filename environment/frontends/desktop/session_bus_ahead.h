// The session bus connected on a thread of its own while the frame is built: Qt's accessibility
// connects to it when the event loop starts, and until then the connection (or, with no bus
// running, the attempt to launch one) would hold up the frame's first paint.
#pragma once

#include <thread>

namespace desktop {

class SessionBusAhead {
  public:
    // Made after the application object, which the bus's connection needs.
    SessionBusAhead();
    ~SessionBusAhead();
    SessionBusAhead(const SessionBusAhead&) = delete;
    SessionBusAhead& operator=(const SessionBusAhead&) = delete;

    // Returns once the connection is made or refused: called before the event loop starts, where
    // the accessibility would wait for it anyway, so that no thread is left when the loop ends the
    // process (a lost display).
    void Wait();

  private:
    std::thread connector_;
};

} // namespace desktop
