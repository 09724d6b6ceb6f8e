// The window procedure Kevo:TreeApp: shows the occupational-health menu until its window closes.
#pragma once

class ErrorClass;
class TranslatorClass;

namespace kevo {

// The module's objects the tree window uses: the error manager in force (ModuleErrors, which the
// window names its procedure to and reports through) and the run-time translator it attaches to
// itself (ModuleTranslator).
struct ModuleServices {
    ErrorClass* errors;
    TranslatorClass& translator;
};

// Takes the request from GlobalRequest and the caller's procedure from ZEG:PROCESO, runs the tree
// window and leaves the window's result in GlobalResponse.
void TreeApp(const ModuleServices& module);

} // namespace kevo
