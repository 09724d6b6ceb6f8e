// The menu is opened, the help generator's row opened from the tree, and the queue the generator
// receives is printed.
#include "environment/host/print_menu.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "environment/common/translation.h"
#include "environment/frontends/headless/headless_driver.h"
#include "environment/host/help_generator_rows.h"
#include "environment/host/menu_thread.h"

namespace host {
namespace {

using namespace std::chrono_literals;

constexpr int kDropList = 7;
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

const winrt::ControlSnapshot* TreeList(const winrt::WindowSnapshot& snapshot) {
    for (const auto& control : snapshot.controls)
        if (control.kind == winrt::ControlKind::TreeList)
            return &control;
    return nullptr;
}

bool Shows(const winrt::ControlSnapshot& tree, int position) {
    for (const auto& row : tree.rows)
        if (row.position == position)
            return true;
    return false;
}

// The closed node nearest above the position among the rows shown, 0 when none is.
int ClosedNodeAbove(const winrt::ControlSnapshot& tree, int position) {
    int node = 0;
    for (const auto& row : tree.rows)
        if (row.position < position && row.mark == winrt::NodeMark::Closed)
            node = row.position;
    return node;
}

// Opens the closed nodes above the row until the tree shows it; the positions opened, or nothing
// when the tree does not take it.
std::optional<std::vector<int>> OpenDownTo(headless::HeadlessDriver& driver, winrt::WindowId window,
                                           winrt::WindowSnapshot snapshot, int position) {
    std::vector<int> opened;
    for (;;) {
        const auto* tree = TreeList(snapshot);
        if (!tree)
            return std::nullopt;
        if (Shows(*tree, position))
            return opened;
        const int node = ClosedNodeAbove(*tree, position);
        if (node == 0 || !driver.ToggleNode(window, tree->number, node))
            return std::nullopt;
        opened.push_back(node);
        const auto next = driver.Snapshot(window);
        if (!next)
            return std::nullopt;
        snapshot = *next;
    }
}

// The help generator is opened from the tree itself, so the queue it is handed holds the levels
// as the menu opened (the drop-down list would open every node first); the nodes opened on the way
// to its row are closed again in what is read.
std::optional<std::vector<QPRCRecord>> ReadMenu(headless::HeadlessDriver& driver,
                                                const MenuThread& menu, std::string& problem) {
    HelpGeneratorRows captured;
    const auto window = menu.Window();
    const auto snapshot =
        window ? driver.WaitUntil(*window,
                                  [](const auto& s) { return s.opened && s.waiting_for_input; })
               : std::nullopt;
    if (!snapshot) {
        problem = common::Tr("the menu's window did not open");
        return std::nullopt;
    }
    const int position = HelpGeneratorPosition(*snapshot);
    if (position == 0) {
        problem = common::Tr("its row \"%s\" is refused, and only the help generator is handed "
                             "the whole menu",
                             std::string(kHelpGeneratorRow));
        return std::nullopt;
    }
    const auto opened = OpenDownTo(driver, *window, *snapshot, position);
    if (!opened || !driver.AcceptRow(*window, TreeList(*snapshot)->number, position)) {
        problem = common::Tr("the menu did not take the input");
        return std::nullopt;
    }
    auto rows = captured.Wait(kWait);
    if (!rows) {
        problem = common::Tr("the help generator was not reached");
        return rows;
    }
    for (const int node : *opened)
        if (static_cast<std::size_t>(node) <= rows->size())
            (*rows)[static_cast<std::size_t>(node - 1)].LEVEL *= -1;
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
        const winrt::control::WakeDescriptor finished;
        MenuThread menu(module, [&finished] { finished.Wake(); });
        if (!WaitUntilOpen(menu, finished, kWait))
            problem = common::Tr("the security service refuses the menu to this user");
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
        std::fprintf(stderr, "kevo-host: %s\n",
                     common::Tr("cannot print the menu of %s: %s", user, problem).c_str());
        return 1;
    }
    WriteListing(ListedRows(*rows), format, out);
    return 0;
}

} // namespace host
