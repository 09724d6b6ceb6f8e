// The preventive and occupational medicine branch: clinical history, periodic exams, the
// schedules link and the toxicological information on chemical substances.
#include "menu/catalogue.h"

#include "menu/catalogue_branch.h"

namespace kevo {

namespace {

constexpr CatalogueRow kMedicinaRows[] = {
    {2, "Medicina Preventiva y del Trabajo", "Mo:Medicina", "Mo:Medicina", "Salud Ocupacional",
     AddKind::Group},
};
constexpr auto kMedicina = CompileTable<kMedicinaRows>();
constexpr Builder kMedicinaBranches[] = {BuildHistoria, BuildExamenes, BuildCronogramas,
                                         BuildSustancias};

constexpr CatalogueRow kHistoriaRows[] = {
    {3, "Historia Clinica Ocupacional", "Kevo:Historia", "Mo:Historia", "Salud Ocupacional",
     AddKind::Group},
};
constexpr auto kHistoria = CompileTable<kHistoriaRows>();
constexpr Builder kHistoriaBranches[] = {BuildHistoriaTransacciones, BuildHistoriaConsultas,
                                         BuildHistoriaInformes};

constexpr CatalogueRow kHistoriaTransaccionesRows[] = {
    {4, "Transacciones", "kevo:Transacciones", "MO", "Salud Ocupacional", AddKind::Group},
    {5, "Historia Ocupacional", "Hoc:BrwEMPF", "MO", "Salud Ocupacional", AddKind::Entry},
};
constexpr auto kHistoriaTransacciones = CompileTable<kHistoriaTransaccionesRows>();

constexpr CatalogueRow kHistoriaConsultasRows[] = {
    {4, "Consultas", "Kevo:Consultas", "MO", "Salud Ocupacional", AddKind::Group},
    {5, "Historia Ocupacional", "Histoc:SlcEMP", "MO", "Salud Ocupacional", AddKind::Entry},
};
constexpr auto kHistoriaConsultas = CompileTable<kHistoriaConsultasRows>();

// The "Registro" heading and its rows hang on the "Informes" group row, not on a group of their
// own.
constexpr CatalogueRow kHistoriaInformesRows[] = {
    {4, "Informes", "Kevo:Informes", "MO", "Salud Ocupacional", AddKind::Group},
    {5, "Historias Clinicas", "Histoc:WndFEMPF", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Tipo Examen por Estructura", "Hoc:WinCla", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Empleados por Habito", "Qst:WinClaEMM", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Empleados por Evaluaciones Complementarias", "Qst:WinClaEEV", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Empleados por Diagnosticos", "Qst:WinClaEDX", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Poblacion Examinada", "Qst:WinClaEMPF", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Grupos Etareos", "Qst:WinGRT", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Diagnosticos por Funcion", "Qst:WinClaEDXOFI", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Morbilidad de Empleado", "Qst:WinEDX", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Concepto de Aptitud Medica", "Hoc:WinConApt", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Concepto de Reubicaciones", "Hoc:WinReubic", "MO", "Salud Ocupacional", AddKind::Entry},
    {4, "Registro", "HCORegistro", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Datos de Referencia Historia clinca", "Hoc:RegHCO", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Enfermedades", "Tinc:BrwENF", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Evaluaciones Complementarias", "Examn:BrwASU", "MO", "Salud Ocupacional", AddKind::Entry},
};
constexpr auto kHistoriaInformes = CompileTable<kHistoriaInformesRows>();

constexpr CatalogueRow kExamenesRows[] = {
    {3, "Examenes Periodicos", "Mo:Examenes", "Mo:Examenes", "Salud Ocupacional", AddKind::Group},
    {4, "Transacciones", "TransaccionesExámenes", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Programación de Examenes", "texa:brwEVP", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Diagnostico", "texa:SLcEMPd", "MO", "Salud Ocupacional", AddKind::Entry},
    {4, "Informes", "ExámenesInformes", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Frecuencias", "Texa:RptFas", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Asuntos por Codigo", "Texa:RptAsu", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Asuntos por Descripcion", "Texa:RptAsud", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "De Programación de Examenes", "Texa:WinInfEVP", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "De Historia de Examenes", "Texa:WinInfHis", "MO", "Salud Ocupacional", AddKind::Entry},
    {4, "Registro", "ExámenesConfiguración", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Asuntos", "texa:BrwASU", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Frecuencias", "texa:BrwFAS", "MO", "Salud Ocupacional", AddKind::Entry},
};
constexpr auto kExamenes = CompileTable<kExamenesRows>();

constexpr CatalogueRow kCronogramasRows[] = {
    {3, "Cronogramas de Salud Ocupacional", "Xcrnm:TreeAPP", "Xcrnm:TreeAPP", "Cronogramas",
     AddKind::Entry},
};
constexpr auto kCronogramas = CompileTable<kCronogramasRows>();

constexpr CatalogueRow kSustanciasRows[] = {
    {3, "Informacion Toxicologica de Sustancias Quimicas", "Mo:Informacion", "Mo:Informacion",
     "Salud Ocupacional", AddKind::Group},
    {4, "Transacciones", "Transacciones", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Sustancias Quimicas", "Quimau:BrwART", "SQ", "Salud Ocupacional", AddKind::Entry},
    {4, "Consultas", "Consulta", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Sustancias Quimicas", "Quimau:SlcART", "SQ", "Salud Ocupacional", AddKind::Entry},
    {4, "Informes", "Informes", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Sustancias Quimicas", "Quimau:WndFART", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Etiquetas", "Quimau:WndETQART", "SQ", "Salud Ocupacional", AddKind::Entry},
    {4, "Registro", "Registro", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Unidades de Bodega", "Quimau:BrwUNI", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Unidades de Empaque", "Quimau:BrwUEP", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Usos de Sustancias", "Quimau:BrwGSI", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Suministradores", "Quimau:BrwGSA", "SQ", "Salud Ocupacional", AddKind::Entry},
    {5, "Grupos", "Grups:BrwGRA", "SQ", "Salud Ocupacional", AddKind::Entry},
};
constexpr auto kSustancias = CompileTable<kSustanciasRows>();

} // namespace

void BuildMedicina(TreeAppState& state) {
    BuildBranch(state,
                {.kind = BranchKind::Group, .rows = kMedicina, .sub_builders = kMedicinaBranches});
}

void BuildHistoria(TreeAppState& state) {
    BuildBranch(state,
                {.kind = BranchKind::Group, .rows = kHistoria, .sub_builders = kHistoriaBranches});
}

void BuildHistoriaTransacciones(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::SubGroup, .rows = kHistoriaTransacciones});
}

void BuildHistoriaConsultas(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::SubGroup, .rows = kHistoriaConsultas});
}

void BuildHistoriaInformes(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::SubGroup, .rows = kHistoriaInformes});
}

void BuildExamenes(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::Group, .rows = kExamenes});
}

void BuildCronogramas(TreeAppState& state) {
    BuildBranch(state, {.rows = kCronogramas});
}

void BuildSustancias(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::Group, .rows = kSustancias});
}

} // namespace kevo
