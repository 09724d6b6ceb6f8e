// The fonts' configuration read on a thread of its own while Qt's application object is made: the
// first use of fontconfig parses its configuration files, milliseconds that would otherwise come
// between the application object and the frame's first text.
#pragma once

#include <thread>

namespace desktop {

class FontsReadAhead {
  public:
    FontsReadAhead();
    ~FontsReadAhead();
    FontsReadAhead(const FontsReadAhead&) = delete;
    FontsReadAhead& operator=(const FontsReadAhead&) = delete;

    // Returns once the configuration is read; the first text may be drawn from then on.
    void Wait();

  private:
    std::thread reader_;
};

} // namespace desktop
