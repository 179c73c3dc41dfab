#pragma once

class QCoreApplication;

namespace lumivo {

// Installs Qt's own Japanese texts (buttons of message boxes, file dialogs, the edit menu of text
// fields) from the translations installed with Qt. The program's interface is Japanese whatever
// the locale, so Qt's texts are too. Returns false when the translation is not installed; Qt then
// keeps its English texts.
bool InstallQtJapanese(QCoreApplication& application);

}  // namespace lumivo
