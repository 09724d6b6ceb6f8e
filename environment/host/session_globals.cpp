// GLO: and ZEG: globals from the user's record and the [globals] settings. Every value is checked
// against the width of each global it fills before any is set: a value cut to fit would reach the
// security service, or the programs the menu runs, as another user's name or group.
#include "environment/host/session_globals.h"

#include <stdexcept>
#include <string_view>

#include "environment/common/echoed_text.h"
#include "platform/shared_data.h"

namespace host {
namespace {

struct Filling {
    std::string_view source; // where the value comes from: "users.name", "setting application"
    const std::string& value;
    std::string_view global;
    std::size_t width;
    bool secret = false; // never repeated in a message
};

template <class Global> constexpr std::size_t WidthOf(const Global&) {
    return Global::kWidth;
}

std::string TooLong(const Filling& filling) {
    std::string message = std::string(filling.source);
    if (!filling.secret)
        message += " \"" + common::Echoed(filling.value) + "\"";
    return message + " is " + std::to_string(filling.value.size()) + " bytes long, but " +
           std::string(filling.global) + " holds " + std::to_string(filling.width);
}

} // namespace

void FillSessionGlobals(const SignedInUser& user, const Settings& settings) {
    const store::UserRecord& record = user.record;
    const Filling fillings[] = {
        {"users.name", record.name, "ZEG:USUARIO", WidthOf(ZEG::USUARIO)},
        {"users.name", record.name, "GLO:USUARIO", WidthOf(GLO::USUARIO)},
        {"users.user_group", record.group, "ZEG:GRUPO", WidthOf(ZEG::GRUPO)},
        {"users.user_group", record.group, "GLO:GRUPO", WidthOf(GLO::GRUPO)},
        {"users.company", record.company, "GLO:COMPANIA", WidthOf(GLO::COMPANIA)},
        {"users.paso", record.paso, "ZEG:PASO", WidthOf(ZEG::PASO)},
        {"the password", user.password, "GLO:PASSWORD", WidthOf(GLO::PASSWORD), true},
        {"setting application", settings.application, "ZEG:APLICACION", WidthOf(ZEG::APLICACION)},
        {"setting flags", settings.flags, "GLO:BOTON", WidthOf(GLO::BOTON)},
        {"setting hide_tree", settings.hide_tree, "ZEG:OCULTAARBOL", WidthOf(ZEG::OCULTAARBOL)},
        {"setting version", settings.version, "ZEG:CNFOPCION", WidthOf(ZEG::CNFOPCION)},
    };
    for (const Filling& filling : fillings)
        if (filling.value.size() > filling.width)
            throw std::runtime_error("cannot sign in as " + common::Echoed(record.name) + ": " +
                                     TooLong(filling));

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
