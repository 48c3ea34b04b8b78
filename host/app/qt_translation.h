// Qt's own texts (standard buttons, file dialogs) in Russian, like the host's and its libraries'.
#pragma once

class QTranslator;

namespace tvhost::app {

// Loads qtbase_ru from Qt's translations folder (else from "translations" beside the program) and installs it into the running application (which owns
// it); null when the translation is not installed on this machine (Debian: qt6-translations-l10n).
QTranslator* InstallQtTranslation();

}  // namespace tvhost::app
