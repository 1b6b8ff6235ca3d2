#pragma once
// Qt's own texts (file dialogs, message-box buttons, context menus of text fields, key names
// such as "Strg+S") in German, whatever locale the machine runs: the whole window is German.
class QCoreApplication;

namespace app {

// Installs Qt's German translation into the application; call it before the first widget.
// False when the translation is not installed (the texts then stay English).
bool InstallGermanQtTexts(QCoreApplication& application);

} // namespace app
