// GLO: and ZEG: globals from the user's record and the [globals] settings. Every value is checked
// against the width of each global it fills before any is set: a value cut to fit would reach the
// security service, or the programs the menu runs, as another user's name or group.
#include "environment/host/session_globals.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "platform/shared_data.h"

namespace host {
namespace {

struct Filling {
    std::string_view source; // where the value comes from: "users.name", "setting application"
    const std::string& value;
    std::string_view global;
    std::size_t width;
    bool secret = false; // never repeated in a message
    bool stored = false; // from the user's row, so it must come back out of the global unchanged
};

template <class Global> constexpr std::size_t WidthOf(const Global&) {
    return Global::kWidth;
}

common::Message Named(const Filling& filling) {
    return filling.secret ? common::Message::Catalogued(std::string(filling.source))
                          : common::Message::Verbatim(std::string(filling.source) + " \"" +
                                                      common::Echoed(filling.value) + "\"");
}

// Why the value cannot be handed on as it is, or nothing. A global is blank-padded and, for some,
// zero-terminated: a stored value with a blank at either end or a zero byte would come back out
// as another value, another user's name or group.
std::optional<common::Message> Problem(const Filling& filling) {
    const std::string& value = filling.value;
    if (value.size() > filling.width)
        return common::TextN("%2$s is %1$d byte long, but %3$s holds %4$d",
                             "%2$s is %1$d bytes long, but %3$s holds %4$d", value.size(),
                             Named(filling), std::string(filling.global), filling.width);
    if (!filling.stored)
        return std::nullopt;
    if (value.starts_with(' ') || value.ends_with(' '))
        return common::Text("%s starts or ends with a blank, which %s would not keep",
                            Named(filling), std::string(filling.global));
    if (value.find('\0') != std::string::npos)
        return common::Text("%s holds a zero byte, which would end it in %s", Named(filling),
                            std::string(filling.global));
    return std::nullopt;
}

} // namespace

void FillSessionGlobals(const SignedInUser& user, const Settings& settings) {
    const store::UserRecord& record = user.record;
    const Filling fillings[] = {
        {"users.name", record.name, "ZEG:USUARIO", WidthOf(ZEG::USUARIO), false, true},
        {"users.name", record.name, "GLO:USUARIO", WidthOf(GLO::USUARIO), false, true},
        {"users.user_group", record.group, "ZEG:GRUPO", WidthOf(ZEG::GRUPO), false, true},
        {"users.user_group", record.group, "GLO:GRUPO", WidthOf(GLO::GRUPO), false, true},
        {"users.company", record.company, "GLO:COMPANIA", WidthOf(GLO::COMPANIA), false, true},
        {"users.paso", record.paso, "ZEG:PASO", WidthOf(ZEG::PASO)},
        {N_("the password"), user.password, "GLO:PASSWORD", WidthOf(GLO::PASSWORD), true},
        {"setting application", settings.application, "ZEG:APLICACION", WidthOf(ZEG::APLICACION)},
        {"setting flags", settings.flags, "GLO:BOTON", WidthOf(GLO::BOTON)},
        {"setting hide_tree", settings.hide_tree, "ZEG:OCULTAARBOL", WidthOf(ZEG::OCULTAARBOL)},
        {"setting version", settings.version, "ZEG:CNFOPCION", WidthOf(ZEG::CNFOPCION)},
    };
    for (const Filling& filling : fillings)
        if (const auto problem = Problem(filling))
            throw common::Failure(
                common::Text("cannot sign in as %s: %s", common::Echoed(record.name), *problem));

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
