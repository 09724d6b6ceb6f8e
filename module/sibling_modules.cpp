// The siblings' entries as one table in calling order.
#include "module/sibling_modules.h"

#include "platform/siblings.h"

namespace kevo {
namespace {

// Both loops below walk one table of these pairs, so a sibling listed once in KEVO_SIBLING_MODULES
// is both initialised and terminated.
struct SiblingEntries {
    siblings::InitEntry init;
    siblings::KillEntry kill;
};

constexpr SiblingEntries kSiblings[] = {
#define KEVO_SIBLING_ROW(NAME) {siblings::NAME##_INIT, siblings::NAME##_KILL},
    KEVO_SIBLING_MODULES(KEVO_SIBLING_ROW)
#undef KEVO_SIBLING_ROW
};

} // namespace

void InitSiblings(ErrorClass* errors, INIClass* ini) {
    for (const auto& sibling : kSiblings)
        sibling.init(errors, ini);
}

// Keeps no record of earlier calls; the KillDone test in KEVO_KILL holds it to one pass.
void KillSiblings() {
    for (const auto& sibling : kSiblings)
        sibling.kill();
}

} // namespace kevo
