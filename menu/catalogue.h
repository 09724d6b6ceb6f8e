// The builders of the menu catalogue, one per branch; each appends its rows to the tree window's
// queue in display order.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Top level.
void BuildAdministracion(TreeAppState& state);
void BuildSaludOcupacional(TreeAppState& state);
void BuildAyuda(TreeAppState& state);

// Preventive and occupational medicine.
void BuildMedicina(TreeAppState& state);
void BuildHistoria(TreeAppState& state);
void BuildHistoriaTransacciones(TreeAppState& state);
void BuildHistoriaConsultas(TreeAppState& state);
void BuildHistoriaInformes(TreeAppState& state);
void BuildExamenes(TreeAppState& state);
void BuildCronogramas(TreeAppState& state);
void BuildSustancias(TreeAppState& state);

// Hygiene and industrial safety.
void BuildHigiene(TreeAppState& state);
void BuildPanorama(TreeAppState& state);
void BuildMantenimiento(TreeAppState& state);
void BuildDotacion(TreeAppState& state);
void BuildProteccion(TreeAppState& state);
void BuildAusentismo(TreeAppState& state);
void BuildIncapacidades(TreeAppState& state);
void BuildAuditorias(TreeAppState& state);
void BuildNormas(TreeAppState& state);

// Accidents.
void BuildAccidentes(TreeAppState& state);

} // namespace kevo
