// The full catalogue as accepted row by row: what each row launches and the hand-over globals the
// launch finds, written from the menu's catalogue and the launch rules by hand, apart from the
// launch tables, so that either catches a slip in the other. And the check of one accepted row
// against it, shared by the test without a window and the test through the running window.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "tests/dispatch/dispatch_fixture.h"

namespace kevo::test {

enum class Form { Nothing, Procedure, ProcedureWithCaller, Executable, HelpGenerator };

struct Expected {
    Form form = Form::Nothing;
    std::string_view module; // the sibling that owns the procedure
    std::string_view target; // the procedure's exported key, or the executable's file name
};

inline constexpr Expected Nothing() {
    return {};
}
inline constexpr Expected Starts(std::string_view module, std::string_view key) {
    return {Form::Procedure, module, key};
}
inline constexpr Expected StartsWithCaller(std::string_view module, std::string_view key) {
    return {Form::ProcedureWithCaller, module, key};
}
inline constexpr Expected Runs(std::string_view file_name) {
    return {Form::Executable, "", file_name};
}
inline constexpr Expected GeneratesHelp() {
    return {Form::HelpGenerator, "SOPOR", "SOPOR:GENAYUDA"};
}

struct CatalogueRow {
    std::string_view text;
    std::string_view branch;
    std::string_view stored_key; // upper-cased, as the queue holds it
    Expected expected;
};

inline constexpr std::string_view kSalud = "Salud Ocupacional";
inline constexpr std::string_view kAcc = "Accidentes";

// The 141 rows in menu order, every right granted and both supplies links shown.
inline constexpr std::array<CatalogueRow, 141> kCatalogue{{
    {"Administracion", "Administracion", "ADMON", Runs("AdMON.exe")},
    {"Modulo de Administracion", "Administracion", "ADMON", Runs("AdMON.exe")},
    {"Salud Ocupacional", kSalud, "SALUD OCUPACIONAL", Nothing()},
    {"Medicina Preventiva y del Trabajo", kSalud, "MO:MEDICINA", Nothing()},
    {"Historia Clinica Ocupacional", kSalud, "KEVO:HISTORIA", Nothing()},
    {"Transacciones", kSalud, "KEVO:TRANSACCIONES", Nothing()},
    {"Historia Ocupacional", kSalud, "HOC:BRWEMPF", Starts("HISTOC", "HOC:BRWEMPF")},
    {"Consultas", kSalud, "KEVO:CONSULTAS", Nothing()},
    {"Historia Ocupacional", kSalud, "HISTOC:SLCEMP", Starts("HISTOC", "HISTOC:SLCEMP")},
    {"Informes", kSalud, "KEVO:INFORMES", Nothing()},
    {"Historias Clinicas", kSalud, "HISTOC:WNDFEMPF", Starts("HISTOC", "HISTOC:WNDFEMPF")},
    {"Tipo Examen por Estructura", kSalud, "HOC:WINCLA", Starts("HISTOC", "HOC:WINCLA")},
    {"Empleados por Habito", kSalud, "QST:WINCLAEMM", Starts("QSTAT", "QST:WINCLAEMM")},
    {"Empleados por Evaluaciones Complementarias", kSalud, "QST:WINCLAEEV",
     Starts("QSTAT", "QST:WINCLAEEV")},
    {"Empleados por Diagnosticos", kSalud, "QST:WINCLAEDX", Starts("QSTAT", "QST:WINCLAEDX")},
    {"Poblacion Examinada", kSalud, "QST:WINCLAEMPF", Starts("QSTAT", "QST:WINCLAEMPF")},
    {"Grupos Etareos", kSalud, "QST:WINGRT", Starts("QSTAT", "QST:WINGRT")},
    {"Diagnosticos por Funcion", kSalud, "QST:WINCLAEDXOFI", Starts("QSTAT", "QST:WINCLAEDXOFI")},
    {"Morbilidad de Empleado", kSalud, "QST:WINEDX", Starts("QSTAT", "QST:WINEDX")},
    {"Concepto de Aptitud Medica", kSalud, "HOC:WINCONAPT", Starts("HISTOC", "HOC:WINCONAPT")},
    {"Concepto de Reubicaciones", kSalud, "HOC:WINREUBIC", Starts("HISTOC", "HOC:WINREUBIC")},
    {"Registro", kSalud, "HCOREGISTRO", Nothing()},
    {"Datos de Referencia Historia clinca", kSalud, "HOC:REGHCO", Starts("HISTOC", "HOC:REGHCO")},
    {"Enfermedades", kSalud, "TINC:BRWENF", Starts("XINC", "TINC:BRWENF")},
    {"Evaluaciones Complementarias", kSalud, "EXAMN:BRWASU", Starts("EXAMN", "EXAMN:BRWASU")},
    {"Examenes Periodicos", kSalud, "MO:EXAMENES", Nothing()},
    {"Transacciones", kSalud, "TRANSACCIONESEXÁMENES", Nothing()},
    {"Programación de Examenes", kSalud, "TEXA:BRWEVP", Starts("EXAMN", "TEXA:BRWEVP")},
    {"Diagnostico", kSalud, "TEXA:SLCEMPD", Starts("EXAMN", "TEXA:SLCEMPD")},
    {"Informes", kSalud, "EXÁMENESINFORMES", Nothing()},
    {"Frecuencias", kSalud, "TEXA:RPTFAS", Starts("EXAMN", "TEXA:RPTFAS")},
    {"Asuntos por Codigo", kSalud, "TEXA:RPTASU", Starts("EXAMN", "TEXA:RPTASU")},
    {"Asuntos por Descripcion", kSalud, "TEXA:RPTASUD", Starts("EXAMN", "TEXA:RPTASUD")},
    {"De Programación de Examenes", kSalud, "TEXA:WININFEVP", Starts("EXAMN", "TEXA:WININFEVP")},
    {"De Historia de Examenes", kSalud, "TEXA:WININFHIS", Starts("EXAMN", "TEXA:WININFHIS")},
    {"Registro", kSalud, "EXÁMENESCONFIGURACIÓN", Nothing()},
    {"Asuntos", kSalud, "TEXA:BRWASU", Starts("EXAMN", "TEXA:BRWASU")},
    {"Frecuencias", kSalud, "TEXA:BRWFAS", Starts("EXAMN", "TEXA:BRWFAS")},
    {"Cronogramas de Salud Ocupacional", "Cronogramas", "XCRNM:TREEAPP",
     Starts("XCRN", "XCRNM:TREEAPP")},
    {"Informacion Toxicologica de Sustancias Quimicas", kSalud, "MO:INFORMACION", Nothing()},
    {"Transacciones", kSalud, "TRANSACCIONES", Nothing()},
    {"Sustancias Quimicas", kSalud, "QUIMAU:BRWART", Starts("QUIMAU", "QUIMAU:BRWART")},
    {"Consultas", kSalud, "CONSULTA", Nothing()},
    {"Sustancias Quimicas", kSalud, "QUIMAU:SLCART", Starts("QUIMAU", "QUIMAU:SLCART")},
    {"Informes", kSalud, "INFORMES", Nothing()},
    {"Sustancias Quimicas", kSalud, "QUIMAU:WNDFART", Starts("QUIMAU", "QUIMAU:WNDFART")},
    {"Etiquetas", kSalud, "QUIMAU:WNDETQART", Starts("QUIMAU", "QUIMAU:WNDETQART")},
    {"Registro", kSalud, "REGISTRO", Nothing()},
    {"Unidades de Bodega", kSalud, "QUIMAU:BRWUNI", Starts("QUIMAU", "QUIMAU:BRWUNI")},
    {"Unidades de Empaque", kSalud, "QUIMAU:BRWUEP", Starts("QUIMAU", "QUIMAU:BRWUEP")},
    {"Usos de Sustancias", kSalud, "QUIMAU:BRWGSI", Starts("QUIMAU", "QUIMAU:BRWGSI")},
    {"Suministradores", kSalud, "QUIMAU:BRWGSA", Starts("QUIMAU", "QUIMAU:BRWGSA")},
    {"Grupos", kSalud, "GRUPS:BRWGRA", Starts("GRUPS", "GRUPS:BRWGRA")},
    {"Higiene y Seguridad Industrial", kSalud, "MO:HIGIENE", Nothing()},
    {"Panorama de Riesgos", kSalud, "MO:PANORAMA", Nothing()},
    {"Transacciones", kSalud, "RIESGOSPANORAMAGENERALDEFACTORESDERIESGO", Nothing()},
    {"Registro del Panorama", kSalud, "XRSG:BRWPNR", Starts("XRSG", "XRSG:BRWPNR")},
    {"Historia del Empleado", kSalud, "XRSG:BRWHOE", Starts("XRSG", "XRSG:BRWHOE")},
    {"Método de Valoración", kSalud, "TRIE:METODO", Starts("XRSG", "TRIE:METODO")},
    {"Consultas", kSalud, "RIESGOSCONSULTAS", Nothing()},
    {"Panorama de Riesgos por Límites", kSalud, "TRIE:SLCLMT", Starts("XRSG", "TRIE:SLCLMT")},
    {"Panorama de Riesgos por Indicadores", kSalud, "TRIE:SLCIDR", Starts("XRSG", "TRIE:SLCIDR")},
    {"Panorama de Riesgos", kSalud, "TRIE:SLCRPNG", Starts("XRSG", "TRIE:SLCRPNG")},
    {"Informes", kSalud, "RIESGOSINFORMES", Nothing()},
    {"Expuestos a Factores de Riesgo", kSalud, "XRSG:WINCLARPNEO",
     Starts("XRSG", "XRSG:WINCLARPNEO")},
    {"Empleados Expuestos", kSalud, "XRSG:WINCLAHOEX", Starts("XRSG", "XRSG:WINCLAHOEX")},
    {"Panorama de Riesgos", kSalud, "XRSG:WINCLAPNR", Starts("XRSG", "XRSG:WINCLAPNR")},
    {"Factores de Riesgos por Valoración", kSalud, "XRSG:WINCLARTV",
     Starts("XRSG", "XRSG:WINCLARTV")},
    {"Tolerabilidad de Panoramas de Riesgo", kSalud, "XRSG:WINCLAPNRRTV",
     Starts("XRSG", "XRSG:WINCLAPNRRTV")},
    {"Matriz de Peligros", kSalud, "XRSG:WINCLAPNRPLGR", Starts("XRSG", "XRSG:WINCLAPNRPLGR")},
    {"Registro", kSalud, "CONFIGURACION DE PANORAMAS", Nothing()},
    {"Factores Basicos", kSalud, "TRIE:BRWLMT", Starts("XRSG", "TRIE:BRWLMT")},
    {"Unidades de Factores Basicos", kSalud, "TRIE:BRWULM", Starts("XRSG", "TRIE:BRWULM")},
    {"Indicadores  (Fuentes,Control..)", kSalud, "TRIE:BRWIDR", Starts("XRSG", "TRIE:BRWIDR")},
    {"Tipos de Riesgos", kSalud, "TRIE:BRWTRG", Starts("XRSG", "TRIE:BRWTRG")},
    {"Factores de Riesgo", kSalud, "TRIE:BRWRIG", Starts("XRSG", "TRIE:BRWRIG")},
    {"Tipos de Valoración", kSalud, "XRSG:BRWTVL", Starts("XRSG", "XRSG:BRWTVL")},
    {"Tabla de Valoración", kSalud, "TRIE:BRWTVR", Starts("XRSG", "TRIE:BRWTVR")},
    {"Mantenimiento de Equipos", "Mantenimiento", "MANTOM:TREEAPP", Runs("MANTO.exe")},
    {"Dotación de Empleados", "Dotacion", "XDOTM:TREEAPP", Runs("XDOT.exe")},
    {"Elementos de Protección Personal", "Proteccion", "XDOTM:TREEAPP", Runs("XDOT.exe")},
    {"Ausentismo", "Ausentismo", "XAUSM:TREEAPP", Runs("XAUS.exe")},
    {"Accidentes", kAcc, "MO:ACCIDENTES", Nothing()},
    {"Transacciones", kAcc, "TRANSACCIONES", Nothing()},
    {"Registro de Accidentes", kAcc, "TACC:BRWINA", Starts("XACC", "TACC:BRWINA")},
    {"Perdidas Personales - Formato FURAC", kAcc, "XACC:BRWINA", Starts("XACC", "XACC:BRWINA")},
    {"Accidente por Empleado", kAcc, "CND:BRWSTP", Starts("XCND", "CND:BRWSTP")},
    {"Examenes de Conducción", kAcc, "CND:BRWEXC", Starts("XCND", "CND:BRWEXC")},
    {"Autorizaciones de Conducción", kAcc, "CND:BRWEXCA", Starts("XCND", "CND:BRWEXCA")},
    {"Enfermedades Profesionales", kAcc, "TACC:BRWINERP", Starts("XACC", "TACC:BRWINERP")},
    {"Consultas", kAcc, "CONSULTAS", Nothing()},
    {"Causas Básicas", kAcc, "TACC:SLCCBS", Starts("XACC", "TACC:SLCCBS")},
    {"Causas Inmediatas", kAcc, "TACC:SLCCIM", Starts("XACC", "TACC:SLCCIM")},
    {"Accidentes por Empleado", kAcc, "CND:SLCSTP", Starts("XCND", "CND:SLCSTP")},
    {"Equipos", kAcc, "XEQP:SLCEQP", Starts("XEQP", "XEQP:SLCEQP")},
    {"Incidentes/Accidentes", kAcc, "TACC:SLCINA", Starts("XACC", "TACC:SLCINA")},
    {"Perdidas en Accidentes", kAcc, "TACC:SLCATP", Starts("XACC", "TACC:SLCATP")},
    {"Accidente Causas Inmediatas", kAcc, "TACC:SLCACS", Starts("XACC", "TACC:SLCACS")},
    {"Accidentes por Causas Básicas", kAcc, "TACC:SLCACF", Starts("XACC", "TACC:SLCACF")},
    {"Informes", kAcc, "ACCIDENTESINFORMES", Nothing()},
    {"Enfermedades Profesionales", kAcc, "TACC:WINCLAINERP", Starts("XACC", "TACC:WINCLAINERP")},
    {"Grupos Etáreos - Enf. Prof", kAcc, "CND:WININERPGRT", Starts("XCND", "CND:WININERPGRT")},
    {"Estadísticas Accidentes", kAcc, "CND:WINCLAINEX", Starts("XCND", "CND:WINCLAINEX")},
    {"Accidentes por Empleado", kAcc, "CND:WINSLCSTP", Starts("XCND", "CND:WINSLCSTP")},
    {"Autorizaciones de Conduccion", kAcc, "CND:WINCLAEXCA", Starts("XCND", "CND:WINCLAEXCA")},
    {"Accidentes de Tránsito", kAcc, "CND:WINCLAINAT", Starts("XCND", "CND:WINCLAINAT")},
    {"Incentivo", kAcc, "CND:BRWEMPA", Starts("XCND", "CND:BRWEMPA")},
    {"Accidentes", kAcc, "TACC:WINCLAL", Starts("XACC", "TACC:WINCLAL")},
    {"Tablas de Accidentes", kAcc, "TACC:WINTBL", Starts("XACC", "TACC:WINTBL")},
    {"Registro", kAcc, "CONFIGURACIONACCIDENTES", Nothing()},
    {"Causas Básicas", kAcc, "TACC:BRWCBS", Starts("XACC", "TACC:BRWCBS")},
    {"Causas Inmediatas", kAcc, "TACC:BRWCIM", Starts("XACC", "TACC:BRWCIM")},
    {"Horas Hombre Trabajadas", kAcc, "CND:BRWHHE", Starts("XCND", "CND:BRWHHE")},
    {"Tipos de Pérdida", kAcc, "TACC:BRWTPP", Starts("XACC", "TACC:BRWTPP")},
    {"Empleados", kAcc, "TACC:BRWEMP", Starts("XACC", "TACC:BRWEMP")},
    {"Equipos", kAcc, "XEQP:BRWEQP", Starts("XEQP", "XEQP:BRWEQP")},
    {"Procesos", kAcc, "TACC:BRWPRC", Starts("XACC", "TACC:BRWPRC")},
    {"Otros Daños", kAcc, "TACC:BRWOTR", Starts("XACC", "TACC:BRWOTR")},
    {"Partes Lesionadas", kAcc, "TACC:BRWSPL", Starts("XACC", "TACC:BRWSPL")},
    {"Lesiones / Enfermedades", kAcc, "TINC:BRWENF", Starts("XINC", "TINC:BRWENF")},
    {"Clases de Accidentes", kAcc, "TACC:BRWACLA", Starts("XACC", "TACC:BRWACLA")},
    {"Potencialidad", kAcc, "TACC:BRWAPOT", Starts("XACC", "TACC:BRWAPOT")},
    {"Probabilidad", kAcc, "TACC:BRWAPRB", Starts("XACC", "TACC:BRWAPRB")},
    {"Otros Registros", kAcc, "TACC:REGTACC", Starts("XACC", "TACC:REGTACC")},
    {"Incapacidades", "Incapacidades", "XINCM:TREEAPP", Runs("XINC.exe")},
    {"Audiorias de Programas", kSalud, "MO:AUDIORIAS", Nothing()},
    {"Transacciones", kSalud, "TRANSACCIONES", Nothing()},
    {"Diagnostico", kSalud, "QUIMAU:BRWAUD", Starts("QUIMAU", "QUIMAU:BRWAUD")},
    {"Consultas", kSalud, "CONSULTA", Nothing()},
    {"Diagnostico", kSalud, "QUIMAU:SLCAUD", Starts("QUIMAU", "QUIMAU:SLCAUD")},
    {"Variables  y Funciones", kSalud, "QUIMAU:SLCAUV", Starts("QUIMAU", "QUIMAU:SLCAUV")},
    {"Informes", kSalud, "INFORMES", Nothing()},
    {"Informe de Diagnostico", kSalud, "QUIMAU:WNDRPTAUD", Starts("QUIMAU", "QUIMAU:WNDRPTAUD")},
    {"Informe de Variables/Funciones", kSalud, "QUIMAU:WNDRPTAUV",
     Starts("QUIMAU", "QUIMAU:WNDRPTAUV")},
    {"Registro", kSalud, "REGISTRO", Nothing()},
    {"Variables Funciones", kSalud, "QUIMAU:BRWAUV", Starts("QUIMAU", "QUIMAU:BRWAUV")},
    {"Normas Tecnicas y Reglamentos", "Normas", "DOCTEC:BRWDCM", Starts("DOCTEC", "DOCTEC:BRWDCM")},
    {"Ayuda", "Ayuda", "AYUDASDELSISTEMA", Nothing()},
    {"Registro", "Ayuda", "SOPOR:BRWTHY", StartsWithCaller("SOPOR", "SOPOR:BRWTHY")},
    {"Buscar Ayuda sobre...", "Ayuda", "SOPOR:TREEAYUDA",
     StartsWithCaller("SOPOR", "SOPOR:TREEAYUDA")},
    {"Generar Ayuda sobre...", "Ayuda", "SOPOR:GENAYUDA", GeneratesHelp()},
}};

// What each branch writes whenever one of its rows is accepted (each of these branches' rows in
// the catalogue carries its routine's key, so the on-match writes are included).
struct BranchGlobals {
    std::string_view branch;
    std::string_view modulo;
    std::initializer_list<std::pair<std::size_t, char>> boton;
    std::string_view dcmtpdocto;
    std::string_view envio;
};

inline const std::array<BranchGlobals, 11> kBranchGlobals{{
    {"Salud Ocupacional", "TO", {}, kUntouched, kUntouchedEnvio},
    {"Accidentes", "TACC", {}, kUntouched, kUntouchedEnvio},
    {"Incapacidades", kUntouched, {{8, 'S'}}, kUntouched, "AB"},
    {"Mantenimiento", "MTO", {{59, 'S'}}, kUntouched, kUntouchedEnvio},
    {"Cronogramas", "CR", {{91, 'S'}}, kUntouched, kUntouchedEnvio},
    {"Dotacion", kUntouched, {{15, 'S'}, {240, 'D'}}, kUntouched, kUntouchedEnvio},
    {"Proteccion", kUntouched, {{15, 'S'}, {240, 'P'}}, kUntouched, kUntouchedEnvio},
    {"Ausentismo", kUntouched, {{18, 'S'}}, kUntouched, kUntouchedEnvio},
    {"Normas", kUntouched, {}, "Norma", kUntouchedEnvio},
    {"Ayuda", kUntouched, {}, kUntouched, kUntouchedEnvio},
    {"Administracion", kUntouched, {}, kUntouched, kUntouchedEnvio},
}};

inline standin::HandOverGlobals ExpectedGlobals(std::string_view branch,
                                                std::string_view stored_key) {
    for (const BranchGlobals& globals : kBranchGlobals) {
        if (globals.branch != branch)
            continue;
        const bool empties_e_d = stored_key == "HOC:WINCONAPT" || stored_key == "HOC:WINREUBIC";
        return {std::string(globals.modulo), std::string(empties_e_d ? "" : kUntouched),
                BotonWith(globals.boton),    std::string(globals.dcmtpdocto),
                std::string(globals.envio),  ModuloIncOf(kUntouched),
                "SaludOcupacional"};
    }
    ADD_FAILURE() << "no branch " << branch;
    return {};
}

// What one accepted row left behind, observed from outside the window.
struct Observed {
    std::size_t thread_starts = 0;       // StartThread calls the dispatch made
    winrt::ThreadNumber thread_left = 0; // loc:Thread after the dispatch
    winrt::ThreadNumber dispatching = 0; // the window's thread
};

// Checks a dispatch against the reference; runs counts the executable runs logged so far.
inline void ExpectLaunch(const std::string& run_log, const Expected& expected,
                         const standin::HandOverGlobals& expected_globals, const Observed& observed,
                         std::size_t& runs) {
    const bool starts_thread =
        expected.form == Form::Procedure || expected.form == Form::ProcedureWithCaller;
    EXPECT_EQ(observed.thread_starts, starts_thread ? 1u : 0u);
    switch (expected.form) {
    case Form::Procedure:
    case Form::ProcedureWithCaller: {
        const std::optional<standin::Call> call = WaitForProcedure(expected.target);
        ASSERT_TRUE(call.has_value()) << expected.target << " did not run";
        EXPECT_EQ(call->module, expected.module);
        EXPECT_NE(observed.thread_left, 0);
        EXPECT_NE(call->thread, observed.dispatching);
        EXPECT_EQ(call->thread, observed.thread_left);
        EXPECT_EQ(winrt::control::ThreadStarts().back().requested_stack, 25000u);
        if (expected.form == Form::ProcedureWithCaller)
            EXPECT_EQ(call->argument, "Kevo:TreeApp");
        else
            EXPECT_FALSE(call->argument.has_value());
        EXPECT_EQ(call->globals, expected_globals);
        EXPECT_EQ(standin::Calls().size(), 1u);
        break;
    }
    case Form::Executable: {
        const std::vector<standin::ExecutableRun> logged = WaitForRuns(run_log, runs + 1);
        ASSERT_EQ(logged.size(), runs + 1) << expected.target << " did not run";
        EXPECT_EQ(logged.back(),
                  (standin::ExecutableRun{
                      std::string(expected.target), "", {std::string(kMaskedParameters)}}));
        ++runs;
        EXPECT_EQ(observed.thread_left, 0);
        EXPECT_EQ(GlobalsNow(), expected_globals);
        EXPECT_TRUE(standin::Calls().empty());
        break;
    }
    case Form::HelpGenerator: {
        const std::vector<standin::Call> calls = standin::Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].key, expected.target);
        EXPECT_EQ(calls[0].thread, observed.dispatching);
        EXPECT_EQ(calls[0].argument, "Kevo:TreeApp");
        EXPECT_EQ(calls[0].more_arguments,
                  (std::vector<std::string>{"Sistema de Salud Ocupacional", "141"}));
        EXPECT_EQ(calls[0].globals, expected_globals);
        EXPECT_EQ(observed.thread_left, 0);
        break;
    }
    case Form::Nothing:
        EXPECT_EQ(observed.thread_left, 0);
        EXPECT_TRUE(standin::Calls().empty());
        EXPECT_EQ(GlobalsNow(), expected_globals);
        break;
    }
}

} // namespace kevo::test
