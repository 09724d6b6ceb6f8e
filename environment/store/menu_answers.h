// The store's answers for one menu open, shared by the security service's policy, VARSIS's
// variable source and the shared tables' source: read from the store at the first question, in one
// statement, and kept until the next open begins, so a menu open costs one read however many
// entries it checks, and an open window keeps its answers if the database goes away.
#pragma once

#include <memory>
#include <mutex>

#include "environment/store/store.h"

namespace store {

class MenuAnswers {
  public:
    explicit MenuAnswers(std::shared_ptr<Store> store);

    // The answers for the user, read now when none are held or they are another user's. Throws
    // StoreError when they cannot be read; nothing is kept then, so the next question tries again.
    std::shared_ptr<const MenuReads> For(std::string_view user);
    // The answers held, whoever they were read for, or those read now for no user.
    std::shared_ptr<const MenuReads> Held();
    // A menu open begins: the next question reads again.
    void Forget();

  private:
    std::shared_ptr<const MenuReads> Read(std::string_view user);

    std::shared_ptr<Store> store_;
    std::mutex mutex_;
    std::shared_ptr<const MenuReads> held_;
};

} // namespace store
