// The five operations of the security service, each answered by the installed policy.
#include "environment/zeglib/installed_policy.h"

namespace ZEGLIB {

std::uint8_t O_VERIFI(std::string_view user, std::string_view application,
                      std::string_view procedure) {
    return zeglib::InstalledPolicy()->MayUse(user, application, procedure) ? 1 : 0;
}

std::string LEERSPR(std::string_view application, std::string_view process) {
    return zeglib::InstalledPolicy()->ProcessControl(application, process);
}

std::string LEERSCC(std::string_view application, std::string_view process,
                    std::string_view control, std::string_view group) {
    return zeglib::InstalledPolicy()->ControlSecurity(application, process, control, group);
}

void O_TRAERTF(std::string_view procedure_file_name, std::string_view application,
               std::string_view module, std::string_view procedure) {
    zeglib::InstalledPolicy()->HandWindow(procedure_file_name, application, module, procedure);
}

void ZEG045(ControlQueue& controls, FieldQueue& fields) {
    zeglib::InstalledPolicy()->DefineSecurity(controls, fields);
}

} // namespace ZEGLIB
