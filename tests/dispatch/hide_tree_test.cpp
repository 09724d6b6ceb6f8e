// After a launch: the tree window hides itself and tells the host's thread only when a thread was
// started and the hide-tree setting is "1".
#include <gtest/gtest.h>

#include <string_view>

#include "dispatch/dispatcher.h"
#include "tests/dispatch/dispatch_fixture.h"

namespace kevo::test {
namespace {

// One launch and the outcome expected of it: hides stands for both effects, the hidden window and
// the single notification, since the test checks them together.
struct HideCase {
    std::string_view hide_tree;
    std::string_view branch;
    std::string_view key;
    bool start_fails;
    bool hides;
};

void PrintTo(const HideCase& c, std::ostream* out) {
    *out << "hide \"" << c.hide_tree << "\" " << c.branch << " " << c.key
         << (c.start_fails ? " failing start" : "");
}

// Adds a real window to the dispatch state. The base SetUp runs first because it puts the tables,
// globals and run log in place, and TearDown goes the other way round, destroying the window
// before the base joins the started threads.
class HideTree : public DispatchFixture, public ::testing::WithParamInterface<HideCase> {
  protected:
    void SetUp() override {
        DispatchFixture::SetUp();
        window = winrt::CreateWindow(definition, {});
        winrt::Open(*window);
        state.window = window;
        // Taking the notifications empties the host's queue, so whatever creating and opening the
        // window posted is not counted as the dispatch's own.
        winrt::control::TakeNotifications(winrt::kHostThread);
    }
    void TearDown() override {
        winrt::DestroyWindow(window);
        DispatchFixture::TearDown();
    }

    winrt::WindowDefinition definition{};
    winrt::Window* window = nullptr;
};

// Each case dispatches once and looks at the window, the host's queue and loc.Thread. The launches
// that must not hide either run an executable, run on the window's own thread, match no key, or
// fail to start their thread.
TEST_P(HideTree, HidesAndNotifiesOnlyAfterAStartedThread) {
    const HideCase& c = GetParam();
    state.loc.HideTree = c.hide_tree;
    // A thread left over from an earlier dispatch never counts for this one.
    state.loc.Thread = 99;
    // Set for every case, true or false. The fixture's TearDown puts it back to false, so a
    // failing case does not affect the tests after it.
    winrt::control::FailThreadStarts(c.start_fails);
    Load(c.branch, c.key);

    DispatchEntry(state);

    EXPECT_EQ(winrt::IsHidden(*window), c.hides);
    const std::vector<winrt::control::Notification> notifications =
        winrt::control::TakeNotifications(winrt::kHostThread);
    if (c.hides) {
        ASSERT_NE(state.loc.Thread, 0);
        ASSERT_EQ(notifications.size(), 1u);
        EXPECT_EQ(notifications[0].to, winrt::kHostThread);
        EXPECT_EQ(notifications[0].code, 2);
        // The notification carries the number of the new thread, which must be the same one kept
        // in loc.Thread and recorded last among the thread starts.
        EXPECT_EQ(notifications[0].parameter, state.loc.Thread);
        EXPECT_EQ(winrt::control::ThreadStarts().back().number, state.loc.Thread);
    } else {
        EXPECT_TRUE(notifications.empty());
    }
    // The maintenance link does launch something, but as a separate executable and not as a
    // thread. Waiting for its run shows that the window stayed visible despite a successful
    // launch.
    if (c.branch == "Mantenimiento") {
        EXPECT_EQ(WaitForRuns(1).size(), 1u);
    }
    // A failed start is still recorded, with number 0, and that 0 replaces the 99 set above. Were
    // the 99 kept, the window would hide for a thread that does not exist.
    if (c.start_fails) {
        EXPECT_EQ(state.loc.Thread, 0);
        EXPECT_EQ(winrt::control::ThreadStarts().back().number, 0);
    }
}

// With the same link, "1" hides while "0" and the empty setting do not. The later rows keep "1"
// and change the launch instead, so that only the missing thread can explain the visible window.
INSTANTIATE_TEST_SUITE_P(
    Launches, HideTree,
    ::testing::Values(HideCase{"1", "Salud Ocupacional", "Hoc:BrwEMPF", false, true},
                      HideCase{"1", "Cronogramas", "Xcrnm:TreeAPP", false, true},
                      HideCase{"1", "Ayuda", "Sopor:BrwTHY", false, true},
                      HideCase{"0", "Salud Ocupacional", "Hoc:BrwEMPF", false, false},
                      HideCase{"", "Salud Ocupacional", "Hoc:BrwEMPF", false, false},
                      HideCase{"1", "Mantenimiento", "Mantom:TreeAPP", false, false},
                      HideCase{"1", "Ayuda", "Sopor:GenAyuda", false, false},
                      HideCase{"1", "Salud Ocupacional", "Registro", false, false},
                      HideCase{"1", "Salud Ocupacional", "Hoc:BrwEMPF", true, false},
                      HideCase{"1", "Accidentes", "tacc:BrwINA", true, false}));

// Without a window (the tree built for a test) the host is still told.
TEST_F(DispatchFixture, WithoutAWindowTheHostIsStillNotified) {
    winrt::control::TakeNotifications(winrt::kHostThread);
    state.loc.HideTree = "1";
    Load("Salud Ocupacional", "Hoc:BrwEMPF");
    DispatchEntry(state);
    const auto notifications = winrt::control::TakeNotifications(winrt::kHostThread);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].parameter, state.loc.Thread);
}

// Sopor:GenAyuda runs on the window's thread with the window's own queue and leaves no thread.
TEST_F(DispatchFixture, TheHelpGeneratorGetsTheQueueOnTheWindowThread) {
    // Two blank records give the queue a count that can be recognised: it must reach the procedure
    // as the text "2" and still be 2 afterwards.
    state.QPRC.Add(QPRCRecord{});
    state.QPRC.Add(QPRCRecord{});
    Load("Ayuda", "Sopor:GenAyuda");
    DispatchEntry(state);
    // The calls are read without waiting, because the procedure has already returned when
    // DispatchEntry does.
    const std::vector<standin::Call> calls = standin::Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key, "SOPOR:GENAYUDA");
    EXPECT_EQ(calls[0].thread, winrt::CurrentThread());
    EXPECT_EQ(calls[0].argument, "Kevo:TreeApp");
    EXPECT_EQ(calls[0].more_arguments,
              (std::vector<std::string>{"Sistema de Salud Ocupacional", "2"}));
    EXPECT_EQ(state.loc.Thread, 0);
    EXPECT_EQ(state.QPRC.Count(), 2);
}

} // namespace
} // namespace kevo::test
