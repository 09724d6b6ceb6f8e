// A small window run on its own runtime thread by a plain event loop, for tests of the runtime:
// the window's list, entry and check box variables, and the log of every event the loop took.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "environment/runtime/runtime_control.h"
#include "platform/fixed_text.h"
#include "platform/window_runtime.h"

namespace runtime_test {

// Control numbers of the test window.
inline constexpr int kOkButton = 1;
inline constexpr int kTree = 2;
inline constexpr int kEntry = 3;
inline constexpr int kCheckBox = 4;
inline constexpr int kDropList = 5;
inline constexpr int kOtherButton = 6;
inline constexpr int kTreeHeight = 80; // ten rows

struct TestRow {
    std::string text;
    std::int32_t level = 1;
    std::int32_t normal_fg = 0, normal_bg = -1, selected_fg = 0xFFFFFF, selected_bg = 0x2FAAFB;
    std::int32_t icon = 0;
};

class TestList : public winrt::ListSource {
  public:
    explicit TestList(std::vector<TestRow> rows) : rows_(std::move(rows)) {}
    int Count() const override { return static_cast<int>(rows_.size()); }
    winrt::ListRow Row(int position) const override;
    void SetLevel(int position, std::int32_t level) override;
    std::uint64_t Generation() const override { return generation_; }
    void KeepFirst(int count); // on the window's thread

    std::vector<std::int32_t> Levels() const;

  private:
    std::vector<TestRow> rows_;
    std::uint64_t generation_ = 1;
};

const winrt::WindowDefinition& TestDefinition();

class EventLog {
  public:
    void Add(const winrt::Event& event);
    std::vector<winrt::Event> Events() const;

  private:
    mutable std::mutex mutex_;
    std::vector<winrt::Event> events_;
};

// Runs on the window's thread: after creation, before Open; and for every event taken.
using Prepare = std::function<void(winrt::Window&)>;
using OnEvent = std::function<void(winrt::Window&, const winrt::Event&)>;

// The window lives on a runtime thread from construction until a Close event or destruction.
// Its variables may be read once Join() has returned.
class LoopWindow {
  public:
    explicit LoopWindow(std::vector<TestRow> rows, Prepare prepare = {}, OnEvent on_event = {});

    winrt::ThreadNumber Thread() const { return thread_.Number(); }
    std::vector<winrt::Event> Events() const { return log_.Events(); }
    void Join() { thread_.Join(); }

    TestList list;
    text::FixedText<20> entry;
    std::uint8_t checked = 0;

  private:
    void Loop(const Prepare& prepare, const OnEvent& on_event);

    EventLog log_;
    winrt::control::RuntimeThread thread_; // last: joined before the variables go
};

} // namespace runtime_test
