// GLO: and ZEG: globals from the user's record and the [globals] settings.
#include "environment/host/session_globals.h"

#include "platform/shared_data.h"

namespace host {

void FillSessionGlobals(const SignedInUser& user, const Settings& settings) {
    const store::UserRecord& record = user.record;
    GLO::USUARIO.Set(record.name);
    GLO::PASSWORD.Set(user.password);
    GLO::GRUPO.Set(record.group);
    GLO::COMPANIA.Set(record.company);
    GLO::BOTON.Set(settings.flags);
    ZEG::USUARIO.Set(record.name);
    ZEG::APLICACION.Set(settings.application);
    ZEG::GRUPO.Set(record.group);
    ZEG::PASO.Set(record.paso);
    ZEG::A_ADI.Set(record.a_adi);
    ZEG::A_MOD.Set(record.a_mod);
    ZEG::A_BOR.Set(record.a_bor);
    ZEG::A_VERONLY.Set(record.a_veronly);
    ZEG::OCULTAARBOL.Set(settings.hide_tree);
    ZEG::CNFOPCION.Set(settings.version);
}

} // namespace host
