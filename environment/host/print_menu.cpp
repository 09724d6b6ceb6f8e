// The menu is opened, the help generator's row chosen with the exact-search box ticked (which
// launches it once), and the queue the generator receives is printed.
#include "environment/host/print_menu.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "environment/frontends/headless/headless_driver.h"
#include "environment/host/menu_thread.h"
#include "environment/siblings/call_log.h"

namespace host {
namespace {

using namespace std::chrono_literals;

constexpr int kExactCheck = 5;
constexpr int kDropList = 7;
constexpr std::string_view kHelpGeneratorRow = "Generar Ayuda sobre...";
constexpr auto kWait = 10s;

int HelpGeneratorPosition(const winrt::WindowSnapshot& snapshot) {
    const auto* drop = snapshot.Control(kDropList);
    if (!drop)
        return 0;
    for (const auto& choice : drop->choices)
        if (choice.text == kHelpGeneratorRow)
            return choice.position;
    return 0;
}

class CapturedRows {
  public:
    CapturedRows() {
        standin::SetHelpGeneratorHook([this](const QPRCQueue& entries) {
            std::lock_guard lock(mutex_);
            rows_ = entries.Records();
            arrived_.notify_all();
        });
    }
    ~CapturedRows() { standin::SetHelpGeneratorHook(nullptr); }
    std::optional<std::vector<QPRCRecord>> Wait() {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, kWait, [&] { return rows_.has_value(); });
        return rows_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<std::vector<QPRCRecord>> rows_;
};

std::optional<std::vector<QPRCRecord>> ReadMenu(headless::HeadlessDriver& driver,
                                                const MenuThread& menu, std::string& problem) {
    CapturedRows captured;
    const auto window = menu.Window();
    const auto snapshot =
        window ? driver.WaitUntil(*window,
                                  [](const auto& s) { return s.opened && s.waiting_for_input; })
               : std::nullopt;
    if (!snapshot) {
        problem = "the menu's window did not open";
        return std::nullopt;
    }
    const int position = HelpGeneratorPosition(*snapshot);
    if (position == 0) {
        problem = "its row \"" + std::string(kHelpGeneratorRow) +
                  "\" is refused, and only the help generator is handed the whole menu";
        return std::nullopt;
    }
    if (!driver.ToggleCheck(*window, kExactCheck) || !driver.Choose(*window, kDropList, position)) {
        problem = "the menu did not take the input";
        return std::nullopt;
    }
    auto rows = captured.Wait();
    if (!rows)
        problem = "the help generator was not reached";
    return rows;
}

} // namespace

std::optional<std::vector<QPRCRecord>> CaptureMenuRows(ModuleLifetime& module,
                                                       std::string& problem) {
    headless::HeadlessDriver driver(kWait);
    driver.SetReporter([](const std::string& problems) {
        std::fprintf(stderr, "kevo-host: %s\n", problems.c_str());
    });
    std::optional<std::vector<QPRCRecord>> rows;
    {
        MenuThread menu(module);
        if (!WaitUntilOpen(menu, kWait))
            problem = "the security service refuses the menu to this user";
        else
            rows = ReadMenu(driver, menu, problem);
        if (const auto window = menu.Window())
            driver.Close(*window);
    }
    winrt::control::JoinStartedThreads();
    if (const std::string unexpected = driver.Verify(); rows && !unexpected.empty()) {
        problem = unexpected;
        rows.reset();
    }
    return rows;
}

int PrintMenu(ModuleLifetime& module, const std::string& user, ListingFormat format,
              std::ostream& out) {
    std::string problem;
    const auto rows = CaptureMenuRows(module, problem);
    if (!rows) {
        std::fprintf(stderr, "kevo-host: cannot print the menu of %s: %s\n", user.c_str(),
                     problem.c_str());
        return 1;
    }
    WriteListing(ListedRows(*rows), format, out);
    return 0;
}

} // namespace host
