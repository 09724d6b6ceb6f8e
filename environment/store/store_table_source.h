// The shared tables TAO and VSY taken from the store; driver commands are recorded in it.
#pragma once

#include <memory>

#include "environment/bdcom/table_source.h"
#include "environment/store/menu_answers.h"
#include "environment/store/store.h"
#include "environment/store/store_error.h"

namespace store {

// A database failure is reported; the table then cannot be opened or read, and its driver
// counts as the store's own.
class StoreTableSource : public bdcom::TableSource {
  public:
    StoreTableSource(std::shared_ptr<Store> store, std::shared_ptr<MenuAnswers> answers,
                     ReportError report);

    std::string DriverName(std::string_view table) override;
    bool Open(std::string_view table) override;
    void Close(std::string_view table) override;
    std::optional<bdcom::TableRecord> Record(std::string_view table, int position) override;
    // Records the command with its table and replies with an empty text.
    std::string SendDriverCommand(std::string_view table, std::string_view command) override;

  private:
    std::shared_ptr<Store> store_;
    std::shared_ptr<MenuAnswers> answers_;
    ReportError report_;
};

} // namespace store
