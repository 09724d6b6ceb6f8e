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
#include "tests/support/catalogue_reference.h"

namespace kevo::test {

enum class Form { Nothing, Procedure, ProcedureWithCaller, Executable, HelpGenerator };

// The form decides which of the other fields count: ExpectLaunch compares module only for the two
// forms that start a thread, and reads neither field for Nothing. The views do not own their text,
// so they must point at literals or other storage that lasts.
struct Expected {
    Form form = Form::Nothing;
    std::string_view module; // the sibling that owns the procedure
    std::string_view target; // the procedure's exported key, or the executable's file name
};

// The empty braces rely on the default of form, so a value-initialized Expected means that the row
// launches nothing.
inline constexpr Expected Nothing() {
    return {};
}
// The procedure must run on a thread of its own and receive no argument at all.
inline constexpr Expected Starts(std::string_view module, std::string_view key) {
    return {Form::Procedure, module, key};
}
// Like Starts, but the procedure must also receive "Kevo:TreeApp" as its argument.
inline constexpr Expected StartsWithCaller(std::string_view module, std::string_view key) {
    return {Form::ProcedureWithCaller, module, key};
}
// The module stays empty because no sibling's procedure is called; the file name is matched
// against the run log.
inline constexpr Expected Runs(std::string_view file_name) {
    return {Form::Executable, "", file_name};
}
// Kept apart from the procedure forms because this call runs on the window's own thread and takes
// further arguments besides the caller.
inline constexpr Expected GeneratesHelp() {
    return {Form::HelpGenerator, "SOPOR", "SOPOR:GENAYUDA"};
}

// A row by its text, as a reader finds it in the menu; its branch and stored key are those of the
// same row of kReferenceMenu.
struct CatalogueRow {
    // Not unique, so a row is identified by its index: "Historia Ocupacional" stands at index 6
    // with HOC:BRWEMPF and again at index 8 with HISTOC:SLCEMP.
    std::string_view text;
    Expected expected;
};

// The 141 rows in menu order, every right granted and both supplies links shown.
inline constexpr std::array<CatalogueRow, 141> kCatalogue{{
    {"Administracion", Runs("AdMON.exe")},
    {"Modulo de Administracion", Runs("AdMON.exe")},
    {"Salud Ocupacional", Nothing()},
    {"Medicina Preventiva y del Trabajo", Nothing()},
    {"Historia Clinica Ocupacional", Nothing()},
    {"Transacciones", Nothing()},
    {"Historia Ocupacional", Starts("HISTOC", "HOC:BRWEMPF")},
    {"Consultas", Nothing()},
    {"Historia Ocupacional", Starts("HISTOC", "HISTOC:SLCEMP")},
    {"Informes", Nothing()},
    {"Historias Clinicas", Starts("HISTOC", "HISTOC:WNDFEMPF")},
    {"Tipo Examen por Estructura", Starts("HISTOC", "HOC:WINCLA")},
    {"Empleados por Habito", Starts("QSTAT", "QST:WINCLAEMM")},
    {"Empleados por Evaluaciones Complementarias", Starts("QSTAT", "QST:WINCLAEEV")},
    {"Empleados por Diagnosticos", Starts("QSTAT", "QST:WINCLAEDX")},
    {"Poblacion Examinada", Starts("QSTAT", "QST:WINCLAEMPF")},
    {"Grupos Etareos", Starts("QSTAT", "QST:WINGRT")},
    {"Diagnosticos por Funcion", Starts("QSTAT", "QST:WINCLAEDXOFI")},
    {"Morbilidad de Empleado", Starts("QSTAT", "QST:WINEDX")},
    {"Concepto de Aptitud Medica", Starts("HISTOC", "HOC:WINCONAPT")},
    {"Concepto de Reubicaciones", Starts("HISTOC", "HOC:WINREUBIC")},
    {"Registro", Nothing()},
    {"Datos de Referencia Historia clinca", Starts("HISTOC", "HOC:REGHCO")},
    {"Enfermedades", Starts("XINC", "TINC:BRWENF")},
    {"Evaluaciones Complementarias", Starts("EXAMN", "EXAMN:BRWASU")},
    {"Examenes Periodicos", Nothing()},
    {"Transacciones", Nothing()},
    {"Programación de Examenes", Starts("EXAMN", "TEXA:BRWEVP")},
    {"Diagnostico", Starts("EXAMN", "TEXA:SLCEMPD")},
    {"Informes", Nothing()},
    {"Frecuencias", Starts("EXAMN", "TEXA:RPTFAS")},
    {"Asuntos por Codigo", Starts("EXAMN", "TEXA:RPTASU")},
    {"Asuntos por Descripcion", Starts("EXAMN", "TEXA:RPTASUD")},
    {"De Programación de Examenes", Starts("EXAMN", "TEXA:WININFEVP")},
    {"De Historia de Examenes", Starts("EXAMN", "TEXA:WININFHIS")},
    {"Registro", Nothing()},
    {"Asuntos", Starts("EXAMN", "TEXA:BRWASU")},
    {"Frecuencias", Starts("EXAMN", "TEXA:BRWFAS")},
    {"Cronogramas de Salud Ocupacional", Starts("XCRN", "XCRNM:TREEAPP")},
    {"Informacion Toxicologica de Sustancias Quimicas", Nothing()},
    {"Transacciones", Nothing()},
    {"Sustancias Quimicas", Starts("QUIMAU", "QUIMAU:BRWART")},
    {"Consultas", Nothing()},
    {"Sustancias Quimicas", Starts("QUIMAU", "QUIMAU:SLCART")},
    {"Informes", Nothing()},
    {"Sustancias Quimicas", Starts("QUIMAU", "QUIMAU:WNDFART")},
    {"Etiquetas", Starts("QUIMAU", "QUIMAU:WNDETQART")},
    {"Registro", Nothing()},
    {"Unidades de Bodega", Starts("QUIMAU", "QUIMAU:BRWUNI")},
    {"Unidades de Empaque", Starts("QUIMAU", "QUIMAU:BRWUEP")},
    {"Usos de Sustancias", Starts("QUIMAU", "QUIMAU:BRWGSI")},
    {"Suministradores", Starts("QUIMAU", "QUIMAU:BRWGSA")},
    {"Grupos", Starts("GRUPS", "GRUPS:BRWGRA")},
    {"Higiene y Seguridad Industrial", Nothing()},
    {"Panorama de Riesgos", Nothing()},
    {"Transacciones", Nothing()},
    {"Registro del Panorama", Starts("XRSG", "XRSG:BRWPNR")},
    {"Historia del Empleado", Starts("XRSG", "XRSG:BRWHOE")},
    {"Método de Valoración", Starts("XRSG", "TRIE:METODO")},
    {"Consultas", Nothing()},
    {"Panorama de Riesgos por Límites", Starts("XRSG", "TRIE:SLCLMT")},
    {"Panorama de Riesgos por Indicadores", Starts("XRSG", "TRIE:SLCIDR")},
    {"Panorama de Riesgos", Starts("XRSG", "TRIE:SLCRPNG")},
    {"Informes", Nothing()},
    {"Expuestos a Factores de Riesgo", Starts("XRSG", "XRSG:WINCLARPNEO")},
    {"Empleados Expuestos", Starts("XRSG", "XRSG:WINCLAHOEX")},
    {"Panorama de Riesgos", Starts("XRSG", "XRSG:WINCLAPNR")},
    {"Factores de Riesgos por Valoración", Starts("XRSG", "XRSG:WINCLARTV")},
    {"Tolerabilidad de Panoramas de Riesgo", Starts("XRSG", "XRSG:WINCLAPNRRTV")},
    {"Matriz de Peligros", Starts("XRSG", "XRSG:WINCLAPNRPLGR")},
    {"Registro", Nothing()},
    {"Factores Basicos", Starts("XRSG", "TRIE:BRWLMT")},
    {"Unidades de Factores Basicos", Starts("XRSG", "TRIE:BRWULM")},
    {"Indicadores  (Fuentes,Control..)", Starts("XRSG", "TRIE:BRWIDR")},
    {"Tipos de Riesgos", Starts("XRSG", "TRIE:BRWTRG")},
    {"Factores de Riesgo", Starts("XRSG", "TRIE:BRWRIG")},
    {"Tipos de Valoración", Starts("XRSG", "XRSG:BRWTVL")},
    {"Tabla de Valoración", Starts("XRSG", "TRIE:BRWTVR")},
    {"Mantenimiento de Equipos", Runs("MANTO.exe")},
    {"Dotación de Empleados", Runs("XDOT.exe")},
    {"Elementos de Protección Personal", Runs("XDOT.exe")},
    {"Ausentismo", Runs("XAUS.exe")},
    {"Accidentes", Nothing()},
    {"Transacciones", Nothing()},
    {"Registro de Accidentes", Starts("XACC", "TACC:BRWINA")},
    {"Perdidas Personales - Formato FURAC", Starts("XACC", "XACC:BRWINA")},
    {"Accidente por Empleado", Starts("XCND", "CND:BRWSTP")},
    {"Examenes de Conducción", Starts("XCND", "CND:BRWEXC")},
    {"Autorizaciones de Conducción", Starts("XCND", "CND:BRWEXCA")},
    {"Enfermedades Profesionales", Starts("XACC", "TACC:BRWINERP")},
    {"Consultas", Nothing()},
    {"Causas Básicas", Starts("XACC", "TACC:SLCCBS")},
    {"Causas Inmediatas", Starts("XACC", "TACC:SLCCIM")},
    {"Accidentes por Empleado", Starts("XCND", "CND:SLCSTP")},
    {"Equipos", Starts("XEQP", "XEQP:SLCEQP")},
    {"Incidentes/Accidentes", Starts("XACC", "TACC:SLCINA")},
    {"Perdidas en Accidentes", Starts("XACC", "TACC:SLCATP")},
    {"Accidente Causas Inmediatas", Starts("XACC", "TACC:SLCACS")},
    {"Accidentes por Causas Básicas", Starts("XACC", "TACC:SLCACF")},
    {"Informes", Nothing()},
    {"Enfermedades Profesionales", Starts("XACC", "TACC:WINCLAINERP")},
    {"Grupos Etáreos - Enf. Prof", Starts("XCND", "CND:WININERPGRT")},
    {"Estadísticas Accidentes", Starts("XCND", "CND:WINCLAINEX")},
    {"Accidentes por Empleado", Starts("XCND", "CND:WINSLCSTP")},
    {"Autorizaciones de Conduccion", Starts("XCND", "CND:WINCLAEXCA")},
    {"Accidentes de Tránsito", Starts("XCND", "CND:WINCLAINAT")},
    {"Incentivo", Starts("XCND", "CND:BRWEMPA")},
    {"Accidentes", Starts("XACC", "TACC:WINCLAL")},
    {"Tablas de Accidentes", Starts("XACC", "TACC:WINTBL")},
    {"Registro", Nothing()},
    {"Causas Básicas", Starts("XACC", "TACC:BRWCBS")},
    {"Causas Inmediatas", Starts("XACC", "TACC:BRWCIM")},
    {"Horas Hombre Trabajadas", Starts("XCND", "CND:BRWHHE")},
    {"Tipos de Pérdida", Starts("XACC", "TACC:BRWTPP")},
    {"Empleados", Starts("XACC", "TACC:BRWEMP")},
    {"Equipos", Starts("XEQP", "XEQP:BRWEQP")},
    {"Procesos", Starts("XACC", "TACC:BRWPRC")},
    {"Otros Daños", Starts("XACC", "TACC:BRWOTR")},
    {"Partes Lesionadas", Starts("XACC", "TACC:BRWSPL")},
    {"Lesiones / Enfermedades", Starts("XINC", "TINC:BRWENF")},
    {"Clases de Accidentes", Starts("XACC", "TACC:BRWACLA")},
    {"Potencialidad", Starts("XACC", "TACC:BRWAPOT")},
    {"Probabilidad", Starts("XACC", "TACC:BRWAPRB")},
    {"Otros Registros", Starts("XACC", "TACC:REGTACC")},
    {"Incapacidades", Runs("XINC.exe")},
    {"Audiorias de Programas", Nothing()},
    {"Transacciones", Nothing()},
    {"Diagnostico", Starts("QUIMAU", "QUIMAU:BRWAUD")},
    {"Consultas", Nothing()},
    {"Diagnostico", Starts("QUIMAU", "QUIMAU:SLCAUD")},
    {"Variables  y Funciones", Starts("QUIMAU", "QUIMAU:SLCAUV")},
    {"Informes", Nothing()},
    {"Informe de Diagnostico", Starts("QUIMAU", "QUIMAU:WNDRPTAUD")},
    {"Informe de Variables/Funciones", Starts("QUIMAU", "QUIMAU:WNDRPTAUV")},
    {"Registro", Nothing()},
    {"Variables Funciones", Starts("QUIMAU", "QUIMAU:BRWAUV")},
    {"Normas Tecnicas y Reglamentos", Starts("DOCTEC", "DOCTEC:BRWDCM")},
    {"Ayuda", Nothing()},
    {"Registro", StartsWithCaller("SOPOR", "SOPOR:BRWTHY")},
    {"Buscar Ayuda sobre...", StartsWithCaller("SOPOR", "SOPOR:TREEAYUDA")},
    {"Generar Ayuda sobre...", GeneratesHelp()},
}};

// Both references name the same rows in the same order.
static_assert(kCatalogue.size() == kReferenceMenu.size() && [] {
    // The size test before && keeps this index within both tables. Adding, renaming or moving a
    // row in one table alone stops the build, but only texts are compared, so rows that share a
    // text must be kept in order by hand.
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        if (kCatalogue[i].text != kReferenceMenu[i].text)
            return false;
    return true;
}());

// What each branch writes whenever one of its rows is accepted (each of these branches' rows in
// the catalogue carries its routine's key, so the on-match writes are included).
struct BranchGlobals {
    // Matched exactly against the branch name passed to ExpectedGlobals; this is not always a menu
    // text, as "Mantenimiento" shows beside the row "Mantenimiento de Equipos".
    std::string_view branch;
    // kUntouched here and in the fields below says that the branch must leave the global alone,
    // which differs from expecting it to be emptied.
    std::string_view modulo;
    // Index and character of each element the branch sets; an empty list means that it sets none.
    // An initializer_list does not own its elements: they last here because the table is
    // initialized in place, and would not in a BranchGlobals returned from a function.
    std::initializer_list<std::pair<std::size_t, char>> boton;
    std::string_view dcmtpdocto;
    std::string_view envio;
};

// Branches that write nothing, such as "Ayuda", are listed too, because ExpectedGlobals reports a
// failure for a name it cannot find. "Dotacion" and "Proteccion" differ only in element 240, 'D'
// against 'P'.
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

// The branch settles all the values that vary except the second, which depends on the stored key.
inline standin::HandOverGlobals ExpectedGlobals(std::string_view branch,
                                                std::string_view stored_key) {
    for (const BranchGlobals& globals : kBranchGlobals) {
        if (globals.branch != branch)
            continue;
        // For the branch "Salud Ocupacional", the key HOC:WINREUBIC gives "TO" followed by an
        // empty string, while HOC:WINCLA gives "TO" followed by kUntouched.
        const bool empties_e_d = stored_key == "HOC:WINCONAPT" || stored_key == "HOC:WINREUBIC";
        // Filled by position, so the order must follow the members of HandOverGlobals. Several
        // neighbours are plain strings, and swapping two of them would still compile.
        return {std::string(globals.modulo), std::string(empties_e_d ? "" : kUntouched),
                BotonWith(globals.boton),    std::string(globals.dcmtpdocto),
                std::string(globals.envio),  ModuloIncOf(kUntouched),
                "SaludOcupacional"};
    }
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // and default globals are returned for the caller to go on with.
    ADD_FAILURE() << "no branch " << branch;
    return {};
}

// What one accepted row left behind, observed from outside the window.
struct Observed {
    // Counts this one dispatch alone, not the whole test: ExpectLaunch accepts only 0 or 1.
    std::size_t thread_starts = 0;       // StartThread calls the dispatch made
    winrt::ThreadNumber thread_left = 0; // loc:Thread after the dispatch
    winrt::ThreadNumber dispatching = 0; // the window's thread
};

// Checks a dispatch against the reference; runs counts the executable runs logged so far.
inline void ExpectLaunch(const std::string& run_log, const Expected& expected,
                         const standin::HandOverGlobals& expected_globals, const Observed& observed,
                         std::size_t& runs) {
    // The help generator is left out although it calls a procedure, because that call must not
    // start a thread.
    const bool starts_thread =
        expected.form == Form::Procedure || expected.form == Form::ProcedureWithCaller;
    EXPECT_EQ(observed.thread_starts, starts_thread ? 1u : 0u);
    switch (expected.form) {
    case Form::Procedure:
    case Form::ProcedureWithCaller: {
        // The procedure runs on another thread and may record its call after the dispatch has
        // returned, hence the wait. The ASSERT below guards the uses of call, and on failure
        // leaves only this function, not the calling test.
        const std::optional<standin::Call> call = WaitForProcedure(expected.target);
        ASSERT_TRUE(call.has_value()) << expected.target << " did not run";
        EXPECT_EQ(call->module, expected.module);
        EXPECT_NE(observed.thread_left, 0);
        // Together with the next check, this proves that the procedure ran off the window's thread
        // and on the very thread whose number the dispatch left behind.
        EXPECT_NE(call->thread, observed.dispatching);
        EXPECT_EQ(call->thread, observed.thread_left);
        // The newest start belongs to this dispatch, since a row starts at most one thread.
        EXPECT_EQ(winrt::control::ThreadStarts().back().requested_stack, 25000u);
        if (expected.form == Form::ProcedureWithCaller)
            EXPECT_EQ(call->argument, "Kevo:TreeApp");
        else
            EXPECT_FALSE(call->argument.has_value());
        // These are the globals stored with the call, not those read now as in the executable
        // case.
        EXPECT_EQ(call->globals, expected_globals);
        // The wait above is satisfied by the expected call alone; this catches a second one.
        EXPECT_EQ(standin::Calls().size(), 1u);
        break;
    }
    case Form::Executable: {
        // The log also holds the runs of earlier rows. With runs at 4, this waits for a fifth
        // entry, compares that last one and leaves runs at 5.
        const std::vector<standin::ExecutableRun> logged = WaitForRuns(run_log, runs + 1);
        // Must be fatal, because back() needs an entry to read; the exact count also catches a
        // program that was run twice.
        ASSERT_EQ(logged.size(), runs + 1) << expected.target << " did not run";
        EXPECT_EQ(logged.back(),
                  (standin::ExecutableRun{
                      std::string(expected.target), "", {std::string(kMaskedParameters)}}));
        // Reached only once the new entry has appeared, so a program that did not run is not
        // counted.
        ++runs;
        EXPECT_EQ(observed.thread_left, 0);
        // A logged run carries no globals, so they are read directly after it.
        EXPECT_EQ(GlobalsNow(), expected_globals);
        EXPECT_TRUE(standin::Calls().empty());
        break;
    }
    case Form::HelpGenerator: {
        // No wait is needed: the call is made on the dispatching thread, so it has been recorded
        // by the time the dispatch returns.
        const std::vector<standin::Call> calls = standin::Calls();
        // Fatal, since the checks below index the first call.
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
        // A row that launches nothing still makes its branch's writes: for the branch "Accidentes"
        // the first global must be "TACC" even when a heading was accepted.
        EXPECT_EQ(GlobalsNow(), expected_globals);
        break;
    }
}

} // namespace kevo::test
