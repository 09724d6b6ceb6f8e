// Opening the store for a session and installing its adapters as the security service's policy,
// VARSIS's variable source and the shared tables' source, for as long as this object lives.
#pragma once

#include <memory>
#include <optional>

#include "environment/host/host_settings.h"
#include "environment/host/notices.h"
#include "environment/store/menu_answers.h"
#include "environment/store/store.h"

namespace host {

// Opens the settings' database for the operating-system user (on a server, for the session's role),
// creating the default database's folder when needed. A file is created or upgraded as needed; a
// server's database only with SchemaUse::Prepare (init-db), never on signing in. Throws
// std::runtime_error (a store::StoreError) with a message for the user.
std::shared_ptr<store::Store> OpenStore(const Settings& settings, const std::string& os_user,
                                        Notices& notices,
                                        std::optional<store::SchemaUse> use = std::nullopt);

class StoreHookup {
  public:
    // With tables false the shared tables stay the environment's empty ones, so nothing is
    // recorded in the store (print-menu).
    StoreHookup(std::shared_ptr<store::Store> store, Notices& notices, bool tables);
    ~StoreHookup(); // restores the defaults
    // A menu open begins: it answers from what ReadNow read for it, else the store is read again
    // at its first question.
    void MenuOpening() { answers_->OpenBegins(); }
    // Reads what the next menu open of the user reads; throws store::StoreError, naming the
    // table, when the store cannot answer.
    void ReadNow(std::string_view user) { answers_->ReadAhead(user); }
    StoreHookup(const StoreHookup&) = delete;
    StoreHookup& operator=(const StoreHookup&) = delete;

  private:
    std::shared_ptr<store::MenuAnswers> answers_;
};

} // namespace host
