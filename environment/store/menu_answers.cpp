// Reading once per menu open, under a lock, so two threads asking together read once.
#include "environment/store/menu_answers.h"

#include <utility>

namespace store {

MenuAnswers::MenuAnswers(std::shared_ptr<Store> store) : store_(std::move(store)) {}

std::shared_ptr<const MenuReads> MenuAnswers::Read(std::string_view user) {
    held_ = std::make_shared<const MenuReads>(store_->ReadForMenu(user));
    return held_;
}

std::shared_ptr<const MenuReads> MenuAnswers::For(std::string_view user) {
    std::lock_guard lock(mutex_);
    return held_ && held_->user == user ? held_ : Read(user);
}

std::shared_ptr<const MenuReads> MenuAnswers::Held() {
    std::lock_guard lock(mutex_);
    return held_ ? held_ : Read({});
}

void MenuAnswers::ReadAhead(std::string_view user) {
    std::lock_guard lock(mutex_);
    Read(user);
    read_ahead_ = true;
}

void MenuAnswers::OpenBegins() {
    std::lock_guard lock(mutex_);
    if (!std::exchange(read_ahead_, false))
        held_.reset();
}

} // namespace store
