// Message boxes: the window thread waits for the front end's answer; the headless driver answers
// from its script and reports every box it was not told to expect.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "tests/runtime/headless_test_driver.h"
#include "tests/runtime/loop_window.h"

namespace {

using namespace runtime_test;
using namespace std::chrono_literals;
using winrt::Event;
using winrt::EventKind;

constexpr const char* kQuestion =
    "Define Seguridad en KEVO| para el Procedimiento :| ? Kevo:TreeApp";

// Asks on OK and keeps the answer where the test can read it.
class AskingWindow {
  public:
    // The callback runs on the window's thread, while the test reads the answer from its own;
    // hence the atomic.
    AskingWindow()
        : window({{"row", 1}}, {},
                 [this](winrt::Window& w, const Event& event) { Ask(w, event); }) {}

    winrt::Button answer() const { return answer_.load(); }
    LoopWindow window;

  private:
    void Ask(winrt::Window& w, const Event& event) {
        if (event.kind != EventKind::Accepted || event.control != kOkButton)
            return;
        // Holds the window's thread until the front end answers, so the loop takes no further
        // event in the meantime.
        answer_ = winrt::Message(kQuestion, "KEVO VERSION 1", winrt::Icon::Information,
                                 winrt::kYes | winrt::kCancel, winrt::kCancel, 2);
        winrt::Display(w);
    }
    // Starts as a button the box does not offer, so a check for kYes or kCancel cannot pass before
    // an answer is stored.
    std::atomic<winrt::Button> answer_{winrt::kOk};
};

class MessageBoxes : public testing::Test {
  protected:
    // The window opens on its own thread at its own pace, so its id is known only after this wait.
    void SetUp() override {
        const auto shown = driver.WaitForShownWindow();
        ASSERT_TRUE(shown.has_value());
        id = shown->id;
    }
    // Declared before asking so that the driver exists when the window's thread starts and is
    // still there while that thread is being joined.
    headless::TestDriver driver;
    AskingWindow asking;
    winrt::WindowId id = 0;
};

// The expectation is scripted before the press, because the box is answered while the press is
// being handled. The empty report at the end shows that the scripted box came and no other did.
TEST_F(MessageBoxes, ScriptedBoxIsShownAsAskedAndAnswered) {
    driver.ExpectMessage(kQuestion, winrt::kYes);
    ASSERT_TRUE(driver.Press(id, kOkButton));
    EXPECT_EQ(asking.answer(), winrt::kYes);

    const std::vector<winrt::MessageBoxRequest> shown = driver.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "KEVO VERSION 1");
    EXPECT_EQ(shown[0].icon, winrt::Icon::Information);
    EXPECT_EQ(shown[0].buttons, unsigned{winrt::kYes | winrt::kCancel});
    EXPECT_EQ(shown[0].default_button, unsigned{winrt::kCancel});
    EXPECT_EQ(shown[0].style, 2);
    EXPECT_EQ(shown[0].thread, asking.window.Thread());
    EXPECT_EQ(driver.Verify(), "");
}

// The box offers only kYes and kCancel; the scripted kNo is not among them, so the asking code
// receives kCancel.
TEST_F(MessageBoxes, AnAnswerThatWasNotOfferedCountsAsCancel) {
    driver.ExpectMessage(kQuestion, winrt::kNo);
    ASSERT_TRUE(driver.Press(id, kOkButton));
    EXPECT_EQ(asking.answer(), winrt::kCancel);
}

struct ProblemCase {
    const char* name;
    std::vector<std::string> expected; // texts scripted before OK is pressed
    bool press;
    std::vector<std::string> reported; // pieces the report must hold
};

// Takes the driver and window from MessageBoxes and adds the parameter, so each case starts with a
// fresh window and an empty script.
class MessageBoxProblems : public MessageBoxes, public testing::WithParamInterface<ProblemCase> {};

// A box that does not match the script is answered kCancel even though the script holds a kYes for
// another text. In the OtherText case the report must name both the text that was expected and the
// question that came. Without a press no box opens, so there is no answer to check.
TEST_P(MessageBoxProblems, AreAnsweredCancelAndReported) {
    const ProblemCase& c = GetParam();
    for (const std::string& text : c.expected)
        driver.ExpectMessage(text, winrt::kYes);
    if (c.press) {
        ASSERT_TRUE(driver.Press(id, kOkButton));
        EXPECT_EQ(asking.answer(), winrt::kCancel);
    }
    const std::string report = driver.Verify();
    for (const std::string& piece : c.reported)
        EXPECT_NE(report.find(piece), std::string::npos) << report;
    EXPECT_EQ(driver.Verify(), ""); // reported once
}

// GoogleTest uses the name field as part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Script, MessageBoxProblems,
    testing::Values(
        ProblemCase{"Unexpected", {}, true, {"unexpected", kQuestion}},
        ProblemCase{"OtherText", {"Search results"}, true, {"Search results", kQuestion}},
        ProblemCase{"NeverShown", {"Search results"}, false, {"never shown", "Search results"}}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

// A front end that keeps each box open until the test lets it answer.
class GatedDriver : public headless::TestDriver {
  public:
    // Signals that the box has been asked, then blocks until Release. The lock is dropped before
    // the scripted answer is fetched, so the gate is not held during that call. Neither flag is
    // ever reset: after one Release, later boxes pass straight through.
    winrt::Button AskMessage(const winrt::MessageBoxRequest& request) override {
        std::unique_lock lock(gate_mutex_);
        asked_ = true;
        gate_.notify_all();
        gate_.wait(lock, [this] { return released_; });
        lock.unlock();
        return TestDriver::AskMessage(request);
    }
    // The predicate also covers a box asked before this call, whose signal would otherwise be
    // missed. Returns false if none is asked within 5 seconds.
    bool WaitAsked() {
        std::unique_lock lock(gate_mutex_);
        return gate_.wait_for(lock, 5s, [this] { return asked_; });
    }
    void Release() {
        std::lock_guard lock(gate_mutex_);
        released_ = true;
        gate_.notify_all();
    }

  private:
    std::mutex gate_mutex_;
    std::condition_variable gate_;
    bool asked_ = false;
    bool released_ = false;
};

// The log should read OK, user event, entry: what arrives during the box keeps its order and is
// taken only once the box is answered.
TEST(MessageBoxWait, EventsArrivingWhileTheBoxIsOpenWaitAndComeAfterIt) {
    GatedDriver driver;
    AskingWindow asking;
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());
    const winrt::WindowId id = shown->id;

    driver.ExpectMessage(kQuestion, winrt::kYes);
    // Sent without waiting for it to be handled, since the handling cannot finish until Release
    // below.
    winrt::SendInput(id, winrt::Input::Press(kOkButton));
    ASSERT_TRUE(driver.WaitAsked());
    ASSERT_TRUE(winrt::control::PostUserEvent(id, 99999));
    winrt::SendInput(id, winrt::Input::Type(kEntry, "later", true));
    EXPECT_EQ(asking.window.Events().size(), 1u); // only the OK that asked

    driver.Release();
    // The two inputs are the OK press and the typed text. Once both are taken and the loop is
    // waiting again, the log is complete and the answer stored.
    ASSERT_TRUE(driver.WaitUntil(id, [](const winrt::WindowSnapshot& s) {
        return s.waiting_for_input && s.inputs_taken >= 2;
    }));
    const std::vector<Event> events = asking.window.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, EventKind::User);
    EXPECT_EQ(events[2].kind, EventKind::Accepted);
    EXPECT_EQ(events[2].control, kEntry);
    EXPECT_EQ(asking.answer(), winrt::kYes);
}

} // namespace
