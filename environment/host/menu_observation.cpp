// Reading the menu as its window shows it, on the headless front end.
#include "environment/host/menu_observation.h"

#include <stdexcept>

#include "environment/common/translation.h"
#include "environment/frontends/headless/headless_driver.h"
#include "environment/host/help_generator_rows.h"
#include "environment/host/menu_thread.h"
#include "environment/runtime/control_reading.h"
#include "platform/fixed_text.h"

namespace host {
namespace {

using namespace std::chrono_literals;
using winrt::ControlKind;
using winrt::WindowSnapshot;

// Applied to each wait separately, not to the reading as a whole, so a slow menu can take longer
// than this in total.
constexpr auto kWait = 10s;

// The result points into the snapshot, or is null when no control has that kind; it is usable only
// while that snapshot lives.
const winrt::ControlSnapshot* FirstOfKind(const WindowSnapshot& snapshot, ControlKind kind) {
    for (const auto& control : snapshot.controls)
        if (control.kind == kind)
            return &control;
    return nullptr;
}

std::vector<ShownControl> ControlsOf(const WindowSnapshot& snapshot) {
    std::vector<ShownControl> controls;
    for (const auto& shown : snapshot.controls)
        if (const auto* definition = winrt::DefinitionOf(snapshot, shown.number))
            controls.push_back({std::string(definition->name), shown.hidden, shown.disabled});
    return controls;
}

// Every row, once the whole tree shows: as many tree rows as the drop-down list has choices.
std::vector<ShownRow> AllRows(headless::HeadlessDriver& driver, winrt::WindowId window,
                              const WindowSnapshot& opened) {
    const auto* drop = FirstOfKind(opened, ControlKind::DropList);
    const auto* tree = FirstOfKind(opened, ControlKind::TreeList);
    if (!drop || !tree)
        throw common::Failure(
            common::Text("cannot read the menu: its window has no tree or drop-down list"));
    // No choices means a menu without rows: there is nothing to expand, and front() below needs at
    // least one choice.
    if (drop->choices.empty())
        return {};
    const std::size_t count = drop->choices.size();
    // Copied out because the tree is looked up again by number in each later snapshot; the pointer
    // above shows only the state at opening.
    const int tree_number = tree->number;
    if (!driver.Choose(window, drop->number, drop->choices.front().position))
        throw common::Failure(common::Text("cannot read the menu: it did not take the input"));
    // The choice opens the tree asynchronously, so the row count tells when it is done: with 40
    // choices, a snapshot of 12 rows keeps waiting until 40 show and the window takes input again.
    const auto expanded = driver.WaitUntil(window, [&](const WindowSnapshot& s) {
        const auto* list = s.Control(tree_number);
        return s.waiting_for_input && list && list->rows.size() == count;
    });
    if (!expanded)
        throw common::Failure(common::Text("cannot read the menu: its tree did not open"));
    std::vector<ShownRow> rows;
    // The key stays empty here; ReadKeys fills it in afterwards by index, so the order of the rows
    // must not change in between.
    for (const auto& row : expanded->Control(tree_number)->rows)
        rows.push_back({std::string(text::TrimRight(row.text)), row.depth, std::nullopt});
    return rows;
}

// Each row's key, from the queue the help generator is handed when its row is opened.
void ReadKeys(headless::HeadlessDriver& driver, winrt::WindowId window,
              const WindowSnapshot& opened, std::vector<ShownRow>& rows) {
    // Neither pointer is checked: AllRows has already thrown if the window lacks one of them, so
    // this must run after it on the same snapshot.
    const auto* drop = FirstOfKind(opened, ControlKind::DropList);
    const auto* tree = FirstOfKind(opened, ControlKind::TreeList);
    // Zero stands for no such row, in which case the keys stay unset and the reading still
    // succeeds.
    int help = 0;
    for (const auto& choice : drop->choices)
        if (choice.text == kHelpGeneratorRow)
            help = choice.position;
    // Made before the row is accepted, so that it is already there when the menu hands its queue
    // out.
    HelpGeneratorRows queue;
    if (help == 0 || !driver.AcceptRow(window, tree->number, help))
        return;
    const auto records = queue.Wait(kWait);
    // Keys are matched to rows by index alone. With 30 rows and 29 records they could land on the
    // wrong rows and the last read would pass the end, so unequal counts fail the reading.
    if (!records || records->size() != rows.size())
        throw common::Failure(
            common::Text("cannot read the menu: the help generator was not handed it"));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].key = std::string((*records)[i].PROCEDIMIENTO.Trimmed());
}

} // namespace

MenuObservation ObserveMenu(ModuleLifetime& module) {
    headless::HeadlessDriver driver(kWait);
    driver.SetReporter([](const std::string&) {}); // a message box fails the reading below
    MenuObservation seen;
    std::optional<common::Message> problem;
    {
        // Declared before the menu so that it is destroyed after it: the menu's thread wakes it
        // through the callback until the thread is joined.
        const winrt::control::WakeDescriptor finished;
        MenuThread menu(module, [&finished] { finished.Wake(); });
        // When this is false nothing is thrown for it; the observation goes back with opened false
        // and no rows or controls.
        if (WaitUntilOpen(menu, finished, kWait)) {
            const auto window = menu.Window();
            const auto opened =
                window ? driver.WaitUntil(
                             *window, [](const auto& s) { return s.opened && s.waiting_for_input; })
                       : std::nullopt;
            // Problems are kept rather than thrown at once, so that the window is closed and the
            // threads are joined first.
            if (!opened)
                problem = common::Text("cannot read the menu: its window did not open");
            else
                try {
                    seen.opened = true;
                    seen.controls = ControlsOf(*opened);
                    seen.rows = AllRows(driver, *window, *opened);
                    ReadKeys(driver, *window, *opened, seen.rows);
                } catch (const std::runtime_error& e) {
                    problem = common::MessageOf(e);
                }
        }
        // Asked for afresh, as the window may have gone since the first look. Closing it lets the
        // menu's thread end, which the end of this block waits for.
        if (const auto window = menu.Window())
            driver.Close(*window);
    }
    winrt::control::JoinStartedThreads();
    // The driver's own complaint is used only when no earlier problem explains the failure.
    if (!problem && !driver.Verify().empty())
        problem = common::Text("cannot read the menu: %s", driver.Verify());
    if (problem)
        throw common::Failure(*problem);
    return seen;
}

} // namespace host
