// The access check asked with the user and the whole application code, as the globals hold them.
#include "menu/access_check.h"

#include "platform/security.h"
#include "platform/shared_data.h"

namespace kevo {

bool UserMayUse(std::string_view procedure) {
    return ZEGLIB::O_VERIFI(ZEG::USUARIO.Get(), ZEG::APLICACION.Get(), procedure) != 0;
}

} // namespace kevo
