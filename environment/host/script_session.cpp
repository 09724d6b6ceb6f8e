// The scripted session: each action is taken through the headless driver, then thread 1 does its
// duties (notifications, showing the menu again) and the transcript gets what changed. Every wait
// sleeps on thread 1's wake-up descriptor, and on the log for the executables' runs, until what it
// waits for happened or its deadline passed.
#include "environment/host/script_session.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>

#include "environment/common/translation.h"
#include "environment/frontends/headless/headless_driver.h"
#include "environment/host/file_growth.h"
#include "environment/host/host_thread.h"
#include "environment/host/launch_failures.h"
#include "environment/host/script_front_end.h"
#include "environment/host/script_targets.h"
#include "environment/host/window_summary.h"
#include "environment/siblings/call_log.h"

namespace host {
namespace {

using namespace std::chrono_literals;
using winrt::ControlKind;
using winrt::WindowId;
using winrt::WindowSnapshot;

constexpr auto kActionTimeout = 5s;
constexpr auto kLaunchTimeout = 10s;
// Opening the menu reads the store, which may wait on other hosts' writes as long as its busy
// time-out allows: on a loaded machine that is far longer than an action takes.
constexpr auto kMenuOpenTimeout = 60s;

// How the menu's start ended: open, refused (Kevo:TreeApp returned without keeping its window),
// or not done in time.
enum class MenuStart { Open, Refused, TooSlow };

class Session {
  public:
    Session(ModuleLifetime& module, Notices& notices, std::filesystem::path log_file,
            std::ostream& out)
        : notices_(notices), log_file_(std::move(log_file)), out_(out), driver_(kActionTimeout),
          front_(driver_), log_growth_(log_file_), log_offset_(LogSize()), host_(notices) {
        driver_.SetReporter([](const std::string&) {}); // problems reach the exit status instead
        notices_.SetStatusLine([this](std::string notice) {
            {
                std::lock_guard lock(mutex_);
                told_.push_back(std::move(notice));
            }
            host_.Wake(); // a program run is told: its log line may follow
        });
        host_.Start(module);
    }

    ~Session() { notices_.SetStatusLine(nullptr); }

    MenuStart WaitForMenu() {
        host_.WaitUntil(
            [this] {
                host_.Serve();
                return host_.MenuSeen() || host_.Finished();
            },
            kMenuOpenTimeout);
        Settle();
        Flush();
        if (!host_.MenuSeen() && !host_.Finished())
            return MenuStart::TooSlow;
        return host_.Menu().Window().has_value() && !host_.Finished() ? MenuStart::Open
                                                                      : MenuStart::Refused;
    }

    // A signal ended the session.
    bool Quitting() const { return host_.Quitting(); }

    // False, with the reason, when the action could not be taken.
    bool Take(const ScriptAction& action, std::string& problem) {
        out_ << "> " << action.source << "\n";
        const bool taken = Perform(action, problem);
        WaitForStandIns();
        HostDuties();
        Settle();
        Flush();
        return taken;
    }

    void End() {
        if (host_.Quitting()) {
            HostDuties(); // says why
            notices_.Tell(common::Text("closing every window"));
        }
        host_.EndEveryWindow([this](const common::Message&) { Flush(); });
        HostDuties();
        Flush();
    }

    bool Clean() { return !front_.HadUnexpectedMessage() && driver_.Verify().empty(); }

  private:
    bool Perform(const ScriptAction& action, std::string& problem) {
        if (action.kind == ActionKind::Answer) {
            const auto answer = AnswerNamed(action.target);
            if (answer)
                front_.PrepareAnswer(*answer);
            problem = common::Tr("expected ok, yes, no or cancel");
            return answer.has_value();
        }
        if (action.kind == ActionKind::WaitLaunch)
            return WaitLaunch(problem);
        if (action.kind == ActionKind::Event)
            return PostEvent(action.target, problem);
        if (action.kind == ActionKind::BringBack)
            return BringBack(problem);
        const auto window = action.kind == ActionKind::Close && NamesTheMenu(action.target)
                                ? host_.Menu().Window()
                                : FrontWindow();
        const auto snapshot = window ? driver_.Snapshot(*window) : std::nullopt;
        if (!snapshot) {
            problem = common::Tr("no window is shown");
            return false;
        }
        problem = common::Tr("the window did not take it (a missing, hidden or disabled control or "
                             "row, or no answer in time)");
        return Send(action, *window, *snapshot, problem);
    }

    bool Send(const ScriptAction& action, WindowId window, const WindowSnapshot& snapshot,
              std::string& problem) {
        const int tree = FirstOfKind(snapshot, ControlKind::TreeList);
        switch (action.kind) {
        case ActionKind::Type:
            return driver_.Type(window, ControlOf(snapshot, action.target), action.text);
        case ActionKind::Select:
            return driver_.Select(window, tree,
                                  RowOf(snapshot, action.target, ControlKind::TreeList));
        case ActionKind::Accept:
            return driver_.AcceptRow(window, tree,
                                     RowOf(snapshot, action.target, ControlKind::TreeList));
        case ActionKind::Choose:
            return driver_.Choose(window, FirstOfKind(snapshot, ControlKind::DropList),
                                  RowOf(snapshot, action.target, ControlKind::DropList));
        case ActionKind::Press:
            return driver_.Press(window, ControlOf(snapshot, action.target));
        case ActionKind::Check:
            return driver_.ToggleCheck(window, ControlOf(snapshot, action.target));
        case ActionKind::Expand:
        case ActionKind::Collapse:
            return ToggleNode(action, window, snapshot, tree, problem);
        case ActionKind::HotKey: {
            const auto key = HotKeyNamed(action.target);
            if (!key)
                problem = common::Tr("expected alt+f11 or alt+f12");
            return key && driver_.PressHotKey(window, *key);
        }
        case ActionKind::Close:
            return driver_.Close(window);
        default:
            return false;
        }
    }

    bool ToggleNode(const ScriptAction& action, WindowId window, const WindowSnapshot& snapshot,
                    int tree, std::string& problem) {
        const int row = RowOf(snapshot, action.target, ControlKind::TreeList);
        const auto wanted =
            action.kind == ActionKind::Expand ? winrt::NodeMark::Closed : winrt::NodeMark::Open;
        const auto* list = snapshot.Control(tree);
        const bool fits = list && std::any_of(list->rows.begin(), list->rows.end(), [&](auto& r) {
                              return r.position == row && r.mark == wanted;
                          });
        if (!fits) {
            problem = wanted == winrt::NodeMark::Closed
                          ? common::Tr("the row is not a shown closed node")
                          : common::Tr("the row is not a shown open node");
            return false;
        }
        return driver_.ToggleNode(window, tree, row);
    }

    bool PostEvent(const std::string& target, std::string& problem) {
        const auto code = UserEventNamed(target);
        if (!code) {
            problem = common::Tr("expected 99999 or 1024");
            return false;
        }
        return PostToMenu(
            [&](WindowId window) { return winrt::control::PostUserEvent(window, *code); }, problem);
    }

    bool BringBack(std::string& problem) {
        return PostToMenu([&](WindowId) { return host_.Menu().BringBackPanel(); }, problem);
    }

    // Posts to the open menu and waits until it has taken the event.
    bool PostToMenu(const std::function<bool(WindowId)>& post, std::string& problem) {
        const auto window = host_.Menu().Window();
        const auto before = window ? driver_.Snapshot(*window) : std::nullopt;
        if (!before) {
            problem = common::Tr("the menu is not open");
            return false;
        }
        if (!post(*window))
            return false;
        // 1024 without a panel signal changes nothing, so there may be nothing to wait for.
        driver_.WaitUntil(*window, [&](const WindowSnapshot& s) {
            return s.version > before->version && s.waiting_for_input;
        });
        return true;
    }

    // Waits for a launch after those the previous wait-launch saw, and for the window of a
    // procedure among them; a program or a procedure that could not be started ends the wait at
    // once.
    bool WaitLaunch(std::string& problem) {
        std::optional<common::Message> failed;
        const bool launched = host_.WaitUntil(
            [&] {
                failed = failures_.Take();
                if (failed)
                    return true;
                TakeCalls();
                const std::size_t count =
                    procedures_launched_ + runs_printed_ + ReadRuns(false).size();
                if (count <= launches_waited_)
                    return false;
                launches_waited_ = count;
                return true;
            },
            kLaunchTimeout, log_growth_.Descriptor());
        const bool procedure_launched = procedures_launched_ > procedures_waited_;
        procedures_waited_ = procedures_launched_;
        if (failed) {
            problem = failed->Shown();
            return false;
        }
        if (!launched) {
            problem = common::Tr("nothing was launched");
            return false;
        }
        problem = common::Tr("the window of %s did not open", newest_procedure_);
        const auto open = [&](const WindowSnapshot& s) {
            return s.title.find(newest_procedure_) != std::string::npos && s.waiting_for_input;
        };
        return !procedure_launched || driver_.WaitForWindow(open).has_value();
    }

    // Takes the stand-ins' calls since the last look; the launches among them are counted and
    // printed at the next Flush. The session keeps its own place: the call record keeps only
    // the newest calls.
    void TakeCalls() {
        for (auto& call : standin::CallsAfter(calls_seen_))
            if (IsLaunch(call)) {
                ++procedures_launched_;
                newest_procedure_ = call.key;
                launches_to_print_.push_back(std::move(call));
            }
    }

    static bool IsLaunch(const standin::Call& call) {
        const auto ends = [&](std::string_view tail) {
            return call.key.size() >= tail.size() &&
                   call.key.compare(call.key.size() - tail.size(), tail.size(), tail) == 0;
        };
        return !ends(":INIT") && !ends(":KILL");
    }

    // The active window: the shown window that came to the front last.
    std::optional<WindowId> FrontWindow() const {
        std::optional<WindowId> front;
        std::uint64_t newest = 0;
        for (const auto window : winrt::control::Windows())
            if (const auto s = driver_.Snapshot(window);
                s && s->opened && !s->hidden && (!front || s->raised > newest)) {
                front = window;
                newest = s->raised;
            }
        return front;
    }

    // Until every running stand-in procedure shows its window: a window just closed means its
    // procedure is about to end, one just launched that its window is about to open.
    void WaitForStandIns() {
        const auto menu = host_.Menu().Window();
        host_.WaitUntil(
            [&] {
                const auto windows = winrt::control::Windows();
                const auto others = static_cast<std::size_t>(std::count_if(
                    windows.begin(), windows.end(), [&](WindowId id) { return id != menu; }));
                return others == host_.StandIns().Running();
            },
            kActionTimeout);
    }

    void HostDuties() {
        if (!host_.Serve())
            return;
        if (const auto window = host_.Menu().Window())
            driver_.WaitUntil(
                *window, [](const WindowSnapshot& s) { return !s.hidden && s.waiting_for_input; });
    }

    void Settle() {
        for (const auto window : winrt::control::Windows())
            driver_.WaitUntilIdle(window);
    }

    std::uintmax_t LogSize() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(log_file_, error);
        return error ? 0 : size;
    }

    // Whole lines other programs added to the host's log since the last take: the stand-in
    // executables' runs.
    std::vector<std::string> ReadRuns(bool take) {
        std::vector<std::string> runs;
        std::ifstream in(log_file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(log_offset_));
        std::uintmax_t offset = log_offset_;
        for (std::string line; std::getline(in, line) && !in.eof();) {
            offset += line.size() + 1;
            if (line.find(" kevo-host: ") != std::string::npos)
                continue;
            std::replace(line.begin(), line.end(), '\t', ' ');
            runs.push_back("ran " + line);
        }
        if (take) {
            log_offset_ = offset;
            runs_printed_ += runs.size();
        }
        return runs;
    }

    void Flush() {
        std::vector<std::string> told;
        {
            std::lock_guard lock(mutex_);
            told.swap(told_);
        }
        for (const auto& notice : told)
            out_ << "  host: " << notice << "\n";
        for (const auto& message : front_.TakeMessages())
            out_ << "  " << message << "\n";
        TakeCalls();
        for (const auto& call : launches_to_print_)
            out_ << "  " << (call.on_callers_thread ? "called " : "launched ") << call.key
                 << (call.on_callers_thread ? " on the menu's thread"
                                            : " on thread " + std::to_string(call.thread))
                 << (call.argument ? " with \"" + *call.argument + "\"" : std::string()) << "\n";
        launches_to_print_.clear();
        for (const auto& run : ReadRuns(true))
            out_ << "  " << run << "\n";
        const auto menu = host_.Menu().Window();
        const auto windows = winrt::control::Windows();
        // A closed window's summary goes with it.
        std::erase_if(summaries_, [&](const auto& entry) {
            return std::find(windows.begin(), windows.end(), entry.first) == windows.end();
        });
        for (const auto window : windows) {
            const auto snapshot = driver_.Snapshot(window);
            if (!snapshot)
                continue;
            std::string summary = WindowSummary(*snapshot, window != menu);
            if (summaries_[window] != summary)
                out_ << "  " << summary << "\n";
            summaries_[window] = std::move(summary);
        }
        out_.flush();
    }

    Notices& notices_;
    std::filesystem::path log_file_;
    std::ostream& out_;
    headless::HeadlessDriver driver_;
    ScriptFrontEnd front_;
    FileGrowth log_growth_;
    std::uintmax_t log_offset_;
    std::uint64_t calls_seen_ = standin::CallsRecorded();
    std::vector<standin::Call> launches_to_print_;
    std::size_t procedures_launched_ = 0;
    std::size_t procedures_waited_ = 0; // procedures_launched_ at the last wait-launch
    std::string newest_procedure_;
    std::size_t runs_printed_ = 0;
    std::size_t launches_waited_ = 0;
    LaunchFailures failures_; // not yet reported by a wait-launch
    std::mutex mutex_;
    std::vector<std::string> told_;
    std::map<WindowId, std::string> summaries_;
    HostThread host_;
};

} // namespace

int RunScript(ModuleLifetime& module, Notices& notices, const std::vector<ScriptAction>& actions,
              const std::filesystem::path& log_file, std::ostream& out) {
    Session session(module, notices, log_file, out);
    const MenuStart start = session.WaitForMenu();
    bool taken = start == MenuStart::Open;
    if (start == MenuStart::Refused)
        out << common::Tr("the security service refused the menu to this user") << "\n";
    if (start == MenuStart::TooSlow)
        out << common::Tr("the menu did not open within %d s",
                          std::chrono::seconds(kMenuOpenTimeout).count())
            << "\n";
    for (std::size_t i = 0; taken && i < actions.size() && !session.Quitting(); ++i) {
        std::string problem;
        taken = session.Take(actions[i], problem);
        if (!taken && !session.Quitting()) // a signal's wait ended early: the log says why
            out << common::Tr("line %d: cannot %s: %s", actions[i].line, actions[i].source, problem)
                << "\n";
    }
    const bool ended_early = session.Quitting();
    session.End();
    const bool clean = session.Clean();
    return taken && clean && !ended_early ? 0 : 1;
}

} // namespace host
