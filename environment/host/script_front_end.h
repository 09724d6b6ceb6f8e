// The front end of a scripted session: the headless driver shows the windows and sends the
// input; message boxes are answered in the order the script prepared, and each one is recorded
// for the transcript.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "environment/frontends/headless/headless_driver.h"

namespace host {

class ScriptFrontEnd : public winrt::FrontEnd {
  public:
    // Installs itself in place of the driver, to which it passes every snapshot.
    explicit ScriptFrontEnd(headless::HeadlessDriver& driver);
    ~ScriptFrontEnd() override; // uninstalls
    ScriptFrontEnd(const ScriptFrontEnd&) = delete;
    ScriptFrontEnd& operator=(const ScriptFrontEnd&) = delete;

    void PrepareAnswer(winrt::Button answer);
    // What the message boxes shown since the last call said and got, one line each; a box the
    // script did not prepare for is answered Cancel and its line says so.
    std::vector<std::string> TakeMessages();
    bool HadUnexpectedMessage() const;

    void Publish(std::shared_ptr<const winrt::WindowSnapshot> snapshot) override;
    void WindowClosed(winrt::WindowId window) override;
    winrt::Button AskMessage(const winrt::MessageBoxRequest& request) override;

  private:
    headless::HeadlessDriver& driver_;
    mutable std::mutex mutex_;
    std::deque<winrt::Button> answers_;
    std::vector<std::string> messages_;
    bool unexpected_ = false;
};

} // namespace host
