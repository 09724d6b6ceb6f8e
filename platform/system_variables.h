// The system-variable reader of the sibling module VARSIS.
#pragma once

#include <string>
#include <string_view>

namespace VARSIS {

// The value of a system variable as text. The description, type name and default describe the
// variable to the reader; the remaining optional arguments of the reader are left out.
std::string LEERVSV(std::string_view identifier, std::string_view description,
                    std::string_view type_name, std::string_view default_value);

} // namespace VARSIS
