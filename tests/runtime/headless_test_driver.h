// The headless driver for GoogleTest: problems it finds (message boxes nobody expected, expected
// ones that never came) fail the running test with their text.
#pragma once

#include <gtest/gtest.h>

#include "environment/frontends/headless/headless_driver.h"

namespace headless {

class TestDriver : public HeadlessDriver {
  public:
    explicit TestDriver(std::chrono::milliseconds timeout = 5s) : HeadlessDriver(timeout) {
        SetReporter([](const std::string& problems) { ADD_FAILURE() << problems; });
    }
};

} // namespace headless
