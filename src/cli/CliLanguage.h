// CliLanguage: the language of the command line's messages, questions and usage texts. The
// core composes its texts in Japanese from the catalogue (the desktop program's language); the
// command line says them in the language the user chose, by finding each Japanese catalogue text
// and taking the same entry's other column. Data files and information texts are not touched.
#pragma once

#include <QString>
#include <optional>

#include "text/LangageSet.h"

namespace CliLanguage {

// "ja" or "en" as given to --lang; nothing for anything else.
std::optional<Language> FromOption(const QString& text);

// The language of a locale name such as "ja_JP.UTF-8" or "C": Japanese for "ja" and "ja_*",
// English for everything else.
Language FromLocaleName(const QString& name);

// The locale variables as the C library weighs them for messages: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty.
struct Environment {
    QString lc_all;
    QString lc_messages;
    QString lang;
};
Environment ProcessEnvironment();

// --lang when given, otherwise the locale; English when no locale variable is set.
Language Choose(const std::optional<Language>& option, const Environment& environment);

// The language in force for the command line (English until set).
void SetCurrent(Language language);
Language Current();

// A text the core composed from the Japanese catalogue, in `language`. Whole catalogue texts are
// translated; otherwise each line, and each side of a "label: value" pair, is looked up on its
// own. Anything the catalogue does not hold (a file name, a number, a reply such as "TimeOut",
// or a text already in English) is kept as it is.
QString Translate(const QString& japanese, Language language);
QString Translate(const QString& japanese);

// A text of the command line itself, in the language in force.
QString Say(const char* english, const char* japanese);

}  // namespace CliLanguage
