#pragma once
// The windows' language: Qt's own texts (file dialogs, standard buttons) and
// Stampel's, in the user's language where a translation is there. English
// needs none. --list, --check and --headless never load one: scripts read them.

#include <QLocale>
#include <QStringList>

namespace stampel {

// Installs the translators for `locale` on the running application, replacing
// any installed before. Returns the languages found for Stampel's own texts
// (empty for English, or for a language with no translation).
QString installTranslations(const QLocale& locale = QLocale());

// The languages Stampel's own texts are translated into ("de", "fr").
QStringList translatedLanguages();

}  // namespace stampel
