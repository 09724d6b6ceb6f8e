// The store's answers for one menu open, shared by the security service's policy, VARSIS's
// variable source and the shared tables' source: read from the store at the first question (or
// just before the open, ahead of it), in one reading transaction, and kept until the next open
// begins, so a menu open costs one read however many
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
    // Reads the user's answers now (as For does) for the next menu open: a session that reads
    // them before it opens the menu, to stop at once when the store cannot answer, does not read
    // them twice.
    void ReadAhead(std::string_view user);
    // A menu open begins: it keeps the answers read ahead for it, if any since the last open
    // began; else its first question reads again.
    void OpenBegins();

  private:
    std::shared_ptr<const MenuReads> Read(std::string_view user);

    std::shared_ptr<Store> store_;
    std::mutex mutex_;
    std::shared_ptr<const MenuReads> held_;
    bool read_ahead_ = false; // held_ was read for the next open, which has not begun
};

} // namespace store
