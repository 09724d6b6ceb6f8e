// The framework's window manager: runs one window's event loop and hands each event to the Take
// operation that a derived manager overrides.
#include "platform/shared_data.h"

// Drives one window: Run calls Init, passes events to TakeEvent until a Close event arrives, then
// calls Kill and returns the response. The base hooks mostly do nothing and return 0, so a derived
// manager overrides just those it needs. Its Init has to open the window through Open(window),
// unless that was done earlier, because the loop needs a remembered window.
WindowManager::~WindowManager() = default;

std::uint8_t WindowManager::Ask() {
    return 0;
}

std::uint8_t WindowManager::Init() {
    return 0;
}

std::uint8_t WindowManager::Kill() {
    return 0;
}

void WindowManager::Open() {
    if (window_)
        winrt::Open(*window_);
}

void WindowManager::Open(winrt::Window& window, winrt::Window*) {
    // Only the address is kept, so the window must outlive its use by this manager.
    window_ = &window;
    winrt::Open(window);
}

void WindowManager::PrimeFields() {}

void WindowManager::PrimeUpdate() {}

void WindowManager::Reset(std::uint8_t) {
    if (window_)
        winrt::Display(*window_);
}

void WindowManager::RestoreField(int) {}

std::uint8_t WindowManager::Run() {
    // Cleared first, so a manager whose last run ended with Close can run again.
    closing_ = false;
    // A nonzero Init or a missing window skips the loop, yet Kill still runs, so an overriding
    // Kill must cope with a setup that stopped halfway.
    if (Init() == 0 && window_) {
        while (!closing_) {
            event_ = winrt::NextEvent(*window_);
            // The result is dropped; a handler's nonzero return does not end the loop, only
            // closing_ does.
            TakeEvent();
        }
    }
    Kill();
    return response_;
}

std::uint8_t WindowManager::Run(std::uint16_t number, std::uint8_t request) {
    // The request is just noted in last_update_run_; no procedure is started from here.
    last_update_run_ = UpdateRun{number, request};
    return 0;
}

void WindowManager::SetAlerts() {
    if (window_)
        winrt::ActivateHotKeys(*window_);
}

void WindowManager::SetResponse(std::uint8_t response) {
    response_ = response;
}

std::uint8_t WindowManager::TakeAccepted() {
    return 0;
}

std::uint8_t WindowManager::TakeCompleted() {
    return 0;
}

std::uint8_t WindowManager::TakeCloseEvent() {
    return 0;
}

std::uint8_t WindowManager::TakeEvent() {
    switch (event_.kind) {
    case winrt::EventKind::Accepted:
        return TakeAccepted();
    case winrt::EventKind::NewSelection:
        return TakeNewSelection();
    case winrt::EventKind::Close:
        // Set before the handler runs, so its return value cannot keep the window open.
        closing_ = true;
        return TakeWindowEvent();
    case winrt::EventKind::User:
    case winrt::EventKind::HotKey:
        return TakeWindowEvent();
    }
    return 0;
}

std::uint8_t WindowManager::TakeFieldEvent() {
    return 0;
}

std::uint8_t WindowManager::TakeNewSelection() {
    return 0;
}

std::uint8_t WindowManager::TakeNotify(std::int32_t, std::int32_t, std::int32_t) {
    return 0;
}

std::uint8_t WindowManager::TakeRejected() {
    return 0;
}

std::uint8_t WindowManager::TakeSelected() {
    return 0;
}

std::uint8_t WindowManager::TakeWindowEvent() {
    return 0;
}

void WindowManager::Update() {
    if (window_)
        winrt::Update(*window_);
}

std::uint8_t WindowManager::TakeDisableButton(int, std::uint8_t) {
    return 0;
}

void WindowManager::InsertAction() {}

void WindowManager::ChangeAction() {}

void WindowManager::DeleteAction() {}

void WindowManager::SaveOnChangeAction() {}

void WindowManager::SaveOnInsertAction() {}

void WindowManager::AddItem(ToolbarClass& toolbar) {
    // Stored by address without taking ownership; the caller keeps the toolbar alive.
    toolbar_ = &toolbar;
}

void WindowManager::AddItem(TranslatorClass& translator) {
    translator_ = &translator;
}
