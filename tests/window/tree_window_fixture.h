// Kevo:TreeApp on a runtime thread of its own, shown through the headless front end, with a
// scripted security service and scripted settings, and the signed-in user's globals at known
// values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "environment/runtime/runtime_control.h"
#include "environment/siblings/call_log.h"
#include "environment/varsis/variable_source.h"
#include "environment/zeglib/security_policy.h"
#include "module/entries.h"
#include "platform/shared_data.h"
#include "tests/runtime/headless_test_driver.h"
#include "window/window_definition.h"

namespace kevo::test {

using namespace std::chrono_literals;
using winrt::WindowId;
using winrt::WindowSnapshot;

inline constexpr std::string_view kUser = "ANA";
inline constexpr std::string_view kApplication = "SALUDOC     ";
inline constexpr std::string_view kGroup = "G7  ";

// The headless driver, also remembering every window that was ever shown and able to hold a
// message box open until the test lets it be answered.
class WindowDriver : public headless::TestDriver {
  public:
    // How a window looked at one publication.
    struct Look {
        bool hidden;
        int docking_state;
        int docking_positions;
        bool operator==(const Look&) const = default;
    };

    void Publish(std::shared_ptr<const WindowSnapshot> published) override {
        const WindowSnapshot& snapshot = *published;
        if (snapshot.opened) {
            std::lock_guard lock(mutex_);
            shown_threads_.insert(snapshot.thread);
            looks_[snapshot.id].push_back(
                {snapshot.hidden, snapshot.docking_state, snapshot.docking_positions});
        }
        TestDriver::Publish(std::move(published));
    }

    // Every look a window published, oldest first.
    std::vector<Look> Looks(WindowId window) const {
        std::lock_guard lock(mutex_);
        const auto found = looks_.find(window);
        return found == looks_.end() ? std::vector<Look>{} : found->second;
    }

    winrt::Button AskMessage(const winrt::MessageBoxRequest& request) override {
        std::unique_lock lock(mutex_);
        asking_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !holding_; });
        asking_ = false;
        lock.unlock();
        return TestDriver::AskMessage(request);
    }

    bool EverShown(winrt::ThreadNumber thread) const {
        std::lock_guard lock(mutex_);
        return shown_threads_.contains(thread);
    }

    // While held, a message box stays open; WaitUntilAsking returns once one is.
    void HoldMessages(bool hold) {
        std::lock_guard lock(mutex_);
        holding_ = hold;
        changed_.notify_all();
    }
    bool WaitUntilAsking() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return asking_; });
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<winrt::ThreadNumber> shown_threads_;
    std::map<WindowId, std::vector<Look>> looks_;
    bool holding_ = false;
    bool asking_ = false;
};

// One run of the tree window: the runtime thread it runs on and what the procedure left behind.
class TreeRun {
  public:
    // Starts Kevo:TreeApp with this request code in GlobalRequest.
    void Start(std::uint8_t request) {
        thread_ = winrt::control::Run([this, request] {
            GlobalRequest = request;
            GlobalResponse = kUnsetResponse;
            KEVO_TREEAPP();
            response_ = GlobalResponse;
        });
    }
    void Join() { thread_.Join(); }
    winrt::ThreadNumber Thread() const { return thread_.Number(); }
    // GlobalResponse as the procedure left it; read after Join.
    std::uint8_t Response() const { return response_; }

    static constexpr std::uint8_t kUnsetResponse = 77;

  private:
    winrt::control::RuntimeThread thread_;
    std::uint8_t response_ = kUnsetResponse;
};

class TreeWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        winrt::control::BecomeHostThread();
        ZEG::USUARIO.Set(kUser);
        ZEG::APLICACION.Set(kApplication);
        ZEG::GRUPO.Set(kGroup);
        ZEG::PROCESO.Set("");
        ZEG::OCULTAARBOL.Set("");
        ZEG::PASO.Set("1");
        ZEG::CNFOPCION.Set("");
        for (bdcom::SharedByte* right : {&ZEG::A_ADI, &ZEG::A_MOD, &ZEG::A_BOR, &ZEG::A_VERONLY})
            right->Set(1);
        GLO::USUARIO.Set(kUser);
        GLO::PASSWORD.Set("clave");
        GLO::GRUPO.Set("G7");
        GLO::COMPANIA.Set("EMPRESA");
        GLO::BOTON.Set("");
        GLO::BODEGA.Set("");
        GLO::GLO_QVARIA.SetInt32(bdcom::kPanelSignalOffset, 0);
        policy = std::make_shared<zeglib::ScriptedPolicy>();
        zeglib::InstallPolicy(policy);
        variables = std::make_shared<varsis::ScriptedVariables>();
        varsis::InstallSource(variables);
        winrt::control::FailThreadStarts(false);
        winrt::control::TakeNotifications();
        standin::ClearCalls();
        starts_before_ = winrt::control::ThreadStarts().size();
    }

    void TearDown() override {
        driver.HoldMessages(false);
        if (window && !driver.IsClosed(*window))
            driver.Close(*window);
        run.Join();
        winrt::control::JoinStartedThreads();
        zeglib::InstallPolicy(nullptr);
        varsis::InstallSource(nullptr);
    }

    // Opens the tree window and waits until it has finished its set-up; false when it never
    // showed (the run has then ended).
    bool Open(std::uint8_t request = 0) {
        run.Start(request);
        const winrt::ThreadNumber thread = run.Thread();
        const auto shown = driver.WaitForWindow([thread](const WindowSnapshot& s) {
            return s.thread == thread && s.opened && s.waiting_for_input;
        });
        if (!shown)
            return false;
        window = shown->id;
        return true;
    }

    // Posts a user event as the host does and waits until the window has handled it.
    bool PostUserEvent(std::int32_t code) {
        const std::uint64_t before = Shown().version;
        if (!winrt::control::PostUserEvent(*window, code))
            return false;
        return driver
            .WaitUntil(*window,
                       [before](const WindowSnapshot& s) {
                           return s.version > before && s.waiting_for_input;
                       })
            .has_value();
    }

    // The window as it showed itself last.
    WindowSnapshot Shown() const { return driver.Snapshot(*window).value_or(WindowSnapshot{}); }
    winrt::ControlSnapshot Control(int number) const {
        const WindowSnapshot shown = Shown();
        const winrt::ControlSnapshot* found = shown.Control(number);
        return found ? *found : winrt::ControlSnapshot{};
    }

    // The texts of the tree list's visible rows, and of every row of the drop-down list.
    std::vector<std::string> TreeTexts() const {
        std::vector<std::string> texts;
        for (const winrt::TreeRow& row : Control(kList1).rows)
            texts.push_back(row.text);
        return texts;
    }
    std::vector<std::string> AllTexts() const {
        std::vector<std::string> texts;
        for (const winrt::DropRow& row : Control(kList2).choices)
            texts.push_back(row.text);
        return texts;
    }
    // The queue position of the first row with this text, 0 when there is none.
    int RowOf(std::string_view text) const {
        const std::vector<std::string> texts = AllTexts();
        const auto found = std::find(texts.begin(), texts.end(), text);
        return found == texts.end() ? 0 : static_cast<int>(found - texts.begin()) + 1;
    }
    std::string SelectedText() const {
        const int selected = Control(kList1).selected_row;
        const std::vector<std::string> texts = AllTexts();
        return selected >= 1 && selected <= static_cast<int>(texts.size()) ? texts[selected - 1]
                                                                           : std::string();
    }

    // The thread starts since the test began, oldest first.
    std::vector<winrt::control::ThreadStart> ThreadStarts() const {
        auto starts = winrt::control::ThreadStarts();
        starts.erase(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(starts_before_));
        return starts;
    }

    // Keys the stand-in siblings were called with, in order.
    static std::vector<std::string> LaunchedKeys() {
        std::vector<std::string> keys;
        for (const standin::Call& call : standin::Calls())
            keys.push_back(call.key);
        return keys;
    }

    WindowDriver driver;
    std::shared_ptr<zeglib::ScriptedPolicy> policy;
    std::shared_ptr<varsis::ScriptedVariables> variables;
    TreeRun run;
    std::optional<WindowId> window;

  private:
    std::size_t starts_before_ = 0;
};

} // namespace kevo::test
