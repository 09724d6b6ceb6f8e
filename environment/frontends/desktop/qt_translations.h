// Qt's own texts (the dialogs' buttons, the entry's context menu) in the host's language, from the
// translations of Qt that the system ships.
#pragma once

#include <string>

namespace desktop {

// Installs Qt's translation for the language ("es") into the running application; false, with
// nothing said, where none is installed for it or the language is empty (English).
bool InstallQtTranslations(const std::string& language);

} // namespace desktop
