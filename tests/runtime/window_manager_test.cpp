// The framework's window manager: Run calls Init, hands each event to its Take operation until a
// Close, then calls Kill and returns the response.
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "platform/shared_data.h"
#include "tests/runtime/headless_test_driver.h"
#include "tests/runtime/loop_window.h"

namespace {

using namespace runtime_test;
using namespace std::chrono_literals;
using winrt::EventKind;

// Records which operation took which event.
class RecordingManager : public WindowManager {
  public:
    // Keeps a reference to the window, so the window must outlive the manager.
    RecordingManager(winrt::Window& window, std::uint8_t init_result)
        : window_(window), init_result_(init_result) {}

    std::uint8_t Init() override {
        Record("Init");
        // A nonzero result leaves before Open, so the window is not opened and no hot key or alert
        // is set up.
        if (init_result_ != 0)
            return init_result_;
        Open(window_);
        winrt::RegisterHotKey(window_, winrt::kKeyAltF12);
        SetAlerts();
        return 0;
    }
    std::uint8_t Kill() override {
        Record("Kill");
        // Set before the base Kill runs. Both tests get this 1 back from Run, even the one whose
        // Init returned 3.
        SetResponse(1);
        return WindowManager::Kill();
    }
    std::uint8_t TakeAccepted() override {
        Record("Accepted " + std::to_string(CurrentEvent().control));
        return WindowManager::TakeAccepted();
    }
    std::uint8_t TakeNewSelection() override {
        Record("NewSelection " + std::to_string(CurrentEvent().control));
        return WindowManager::TakeNewSelection();
    }
    std::uint8_t TakeWindowEvent() override {
        const winrt::Event& event = CurrentEvent();
        // A Close is recorded by name and any other event by its code: the posted user event gives
        // "Window 99999", the hot key its key value.
        Record(event.kind == EventKind::Close ? std::string("Close")
                                              : "Window " + std::to_string(event.code));
        return WindowManager::TakeWindowEvent();
    }

    std::vector<std::string> Calls() const {
        // Hands out a copy made under the lock, because the runtime thread may append while the
        // test's thread reads.
        std::lock_guard lock(mutex_);
        return calls_;
    }

  private:
    void Record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    winrt::Window& window_;
    std::uint8_t init_result_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// One window run by a RecordingManager on its own runtime thread.
class ManagedWindow {
  public:
    explicit ManagedWindow(std::uint8_t init_result)
        : list_({{"Medicina", 1}, {"Historia", 2}}),
          thread_(winrt::control::Run([this, init_result] { RunWindow(init_result); })) {}

    std::vector<std::string> Calls() {
        // Reads the live manager during the run and the saved copy after it; before the manager
        // exists the result is empty.
        std::lock_guard lock(mutex_);
        return manager_ ? manager_->Calls() : calls_after_run_;
    }
    std::uint8_t Result() {
        // Joining first makes the read of result_ safe without the lock: the runtime thread wrote
        // it before it ended.
        thread_.Join();
        return result_;
    }
    winrt::ThreadNumber Thread() const { return thread_.Number(); }

  private:
    void RunWindow(std::uint8_t init_result) {
        std::array<winrt::Binding, 1> bindings{};
        bindings[0].control = kTree;
        bindings[0].list = &list_;
        winrt::Window* window = winrt::CreateWindow(TestDefinition(), bindings);
        {
            // The lock covers only the change of the pointer. Held across Run, it would block
            // Calls for as long as the window lives.
            std::lock_guard lock(mutex_);
            manager_ = std::make_unique<RecordingManager>(*window, init_result);
        }
        result_ = manager_->Run();
        {
            // Copy and reset share one lock, so Calls finds either the manager or its finished
            // record, not a gap between them.
            std::lock_guard lock(mutex_);
            calls_after_run_ = manager_->Calls();
            manager_.reset();
        }
        // Comes after the reset because the manager refers to the window.
        winrt::DestroyWindow(window);
    }

    TestList list_;
    std::mutex mutex_;
    std::unique_ptr<RecordingManager> manager_;
    std::vector<std::string> calls_after_run_;
    std::uint8_t result_ = 0;
    // Declared last because members are initialised in order: the thread runs RunWindow at once
    // and uses all the members above.
    winrt::control::RuntimeThread thread_;
};

TEST(WindowManagerRun, HandsEachEventToItsTakeOperationUntilClose) {
    headless::TestDriver driver;
    ManagedWindow managed(0);
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());
    const winrt::WindowId id = shown->id;
    EXPECT_EQ(shown->active_hot_keys, std::vector<std::int32_t>{winrt::kKeyAltF12});

    ASSERT_TRUE(driver.Press(id, kOkButton));
    ASSERT_TRUE(driver.Select(id, kTree, 2));
    ASSERT_TRUE(winrt::control::PostUserEvent(id, 99999));
    ASSERT_TRUE(driver.PressHotKey(id, winrt::kKeyAltF12));
    ASSERT_TRUE(driver.Close(id));

    // Result joins the thread, so the Calls below sees the complete record, Kill included.
    EXPECT_EQ(managed.Result(), 1);
    // The numbers after "Accepted" and "NewSelection" are control numbers; the 2 is kTree's own,
    // not the 2 passed to Select.
    EXPECT_EQ(
        managed.Calls(),
        (std::vector<std::string>{"Init", "Accepted 1", "NewSelection 2", "Window 99999",
                                  "Window " + std::to_string(winrt::kKeyAltF12), "Close", "Kill"}));
}

TEST(WindowManagerRun, InitRefusingSkipsTheLoopButStillKills) {
    headless::TestDriver driver(200ms);
    ManagedWindow managed(3);
    EXPECT_EQ(managed.Result(), 1);
    EXPECT_EQ(managed.Calls(), (std::vector<std::string>{"Init", "Kill"}));
    // Init returned 3 before reaching Open, so no snapshot may show an opened window.
    EXPECT_FALSE(driver.WaitForWindow([](const winrt::WindowSnapshot& s) { return s.opened; }));
}

} // namespace
