// Message boxes answered from the script's prepared answers.
#include "environment/host/script_front_end.h"

#include "environment/common/echoed_text.h"

#include <array>
#include <utility>

#include "environment/runtime/runtime_control.h"

namespace host {
namespace {

struct ButtonName {
    winrt::Button button;
    std::string_view name;
};
constexpr std::array kButtonNames = {ButtonName{winrt::kOk, "OK"}, ButtonName{winrt::kYes, "Yes"},
                                     ButtonName{winrt::kNo, "No"},
                                     ButtonName{winrt::kCancel, "Cancel"}};

// Compares for equality, so a combination of buttons or one not in the table becomes "?".
std::string NameOf(winrt::Button button) {
    for (const auto& entry : kButtonNames)
        if (entry.button == button)
            return std::string(entry.name);
    return "?";
}

// Line breaks written out, so that one message stays on one transcript line.
// A message may repeat what a script typed.
std::string OneLine(const std::string& text) {
    // npos lifts the length limit, so the transcript gets the whole message.
    return common::Echoed(text, std::string::npos);
}

} // namespace

// Takes the driver's place as the installed front end, and the destructor puts the driver back, so
// the driver must outlive this object.
ScriptFrontEnd::ScriptFrontEnd(headless::HeadlessDriver& driver) : driver_(driver) {
    winrt::control::InstallFrontEnd(this);
}

ScriptFrontEnd::~ScriptFrontEnd() {
    winrt::control::InstallFrontEnd(&driver_);
}

void ScriptFrontEnd::PrepareAnswer(winrt::Button answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

std::vector<std::string> ScriptFrontEnd::TakeMessages() {
    std::lock_guard lock(mutex_);
    // Leaves the list empty, so each message is handed out once.
    return std::exchange(messages_, {});
}

bool ScriptFrontEnd::HadUnexpectedMessage() const {
    std::lock_guard lock(mutex_);
    // Once set it stays set; TakeMessages does not clear it.
    return unexpected_;
}

void ScriptFrontEnd::Publish(std::shared_ptr<const winrt::WindowSnapshot> snapshot) {
    driver_.Publish(std::move(snapshot));
}

void ScriptFrontEnd::WindowClosed(winrt::WindowId window) {
    driver_.WindowClosed(window);
}

// Uses the oldest prepared answer if the box offers that button, else answers Cancel, whether or
// not the box has one.
winrt::Button ScriptFrontEnd::AskMessage(const winrt::MessageBoxRequest& request) {
    std::lock_guard lock(mutex_);
    const bool prepared = !answers_.empty() && (request.buttons & answers_.front());
    const winrt::Button answer = prepared ? answers_.front() : winrt::kCancel;
    // An answer that does not fit is used up as well. With Yes and No prepared, a box offering
    // only OK gets Cancel, Yes is gone, and the next box is tried with No.
    if (!answers_.empty())
        answers_.pop_front();
    unexpected_ = unexpected_ || !prepared;
    messages_.push_back("message [" + request.caption + "] \"" + OneLine(request.text) +
                        "\" answered " + NameOf(answer) +
                        (prepared ? "" : " (the script prepared no fitting answer)"));
    return answer;
}

} // namespace host
