// The system variables of VARSIS taken from the store.
#pragma once

#include <memory>

#include "environment/store/menu_answers.h"
#include "environment/store/store_error.h"
#include "environment/varsis/variable_source.h"

namespace store {

// A database failure is reported and the variable counts as undefined (its default applies).
class StoreVariableSource : public varsis::VariableSource {
  public:
    StoreVariableSource(std::shared_ptr<MenuAnswers> answers, ReportError report);
    std::optional<std::string> Value(std::string_view identifier) override;

  private:
    std::shared_ptr<MenuAnswers> answers_;
    ReportError report_;
};

} // namespace store
