// The menu's whole queue as the help generator is handed it: the one place outside the module
// that sees every row's stored fields (a group shown disabled has a blank key there).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/menu_entry.h"

namespace host {

// The row whose opening calls the help generator.
inline constexpr std::string_view kHelpGeneratorRow = "Generar Ayuda sobre...";

// While it lives, the rows of each call of the help generator are kept.
class HelpGeneratorRows {
  public:
    HelpGeneratorRows();
    ~HelpGeneratorRows();
    HelpGeneratorRows(const HelpGeneratorRows&) = delete;
    HelpGeneratorRows& operator=(const HelpGeneratorRows&) = delete;

    // The rows of the last call, waiting up to the time for one; nothing when none came.
    std::optional<std::vector<QPRCRecord>> Wait(std::chrono::milliseconds wait);

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<std::vector<QPRCRecord>> rows_;
};

} // namespace host
