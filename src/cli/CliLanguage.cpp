// Language choice and translation of catalogue texts for the command line.
#include "cli/CliLanguage.h"

#include <QHash>
#include <QStringList>

namespace CliLanguage {

namespace {

// Shared by the one-argument Translate and by Say, so SetCurrent must come before any text is said
// for the choice to take effect.
Language current = Language::English;

// Japanese catalogue text → English text, over every table the core builds messages from. A
// Japanese text found twice keeps its first English text.
QHash<QString, QString> BuildEnglishOf() {
    constexpr int ja = static_cast<int>(Language::Japanese);
    constexpr int en = static_cast<int>(Language::English);
    QHash<QString, QString> english;
    auto add = [&](const QString& japanese, QString text) {
        // An entry missing from either column adds nothing, since an empty key or an empty English
        // text would be useless.
        if (japanese.isEmpty() || text.isEmpty() || english.contains(japanese)) {
            return;
        }
        // Several English entries carry a trailing space their Japanese text has not.
        while (text.endsWith(u' ') && !japanese.endsWith(u' ')) {
            text.chop(1);
        }
        english.insert(japanese, text);
    };
    for (int key = 1; key <= 126; ++key) {
        add(MessageText(ja, key), MessageText(en, key));
    }
    for (int key = 0; key <= 17; ++key) {
        add(StatusWord(ja, key), StatusWord(en, key));
    }
    // The word for an empty field value is looked up by that value, apart from the numbered status
    // words.
    add(StatusWord(ja, FieldValue()), StatusWord(en, FieldValue()));
    for (int key = 0; key <= 20; ++key) {
        add(InfoFieldLabel(ja, key), InfoFieldLabel(en, key));
    }
    for (int key = 0; key <= 15; ++key) {
        add(ColumnTitle(ja, key), ColumnTitle(en, key));
    }
    return english;
}

const QHash<QString, QString>& EnglishOf() {
    // Built once, on first use; a function-local static is initialised only once even when several
    // threads reach it together.
    static const QHash<QString, QString> table = BuildEnglishOf();
    return table;
}

QString ToEnglish(const QString& text) {
    // A whole catalogue text is tried before any splitting, so an entry that itself holds ": " or
    // a line break is translated as one.
    if (const auto found = EnglishOf().constFind(text); found != EnglishOf().constEnd()) {
        return *found;
    }
    // Composed texts: lines first, then "label: value".
    for (const QString& separator :
         {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral(": ")}) {
        // Only the first separator found splits, and each piece goes back through ToEnglish: "A:
        // B\r\nC" splits into "A: B" and "C", then "A: B" into "A" and "B". "\r\n" is tried before
        // "\n" so no piece keeps a stray "\r".
        if (text.contains(separator)) {
            QStringList parts = text.split(separator);
            for (QString& part : parts) {
                part = ToEnglish(part);
            }
            return parts.join(separator);
        }
    }
    // Not in the catalogue and nothing to split: a file name or number comes back unchanged.
    return text;
}

}  // namespace

std::optional<Language> FromOption(const QString& text) {
    if (text == u"ja") {
        return Language::Japanese;
    }
    if (text == u"en") {
        return Language::English;
    }
    return std::nullopt;
}

Language FromLocaleName(const QString& name) {
    // "ja_JP.UTF-8" and "ja.UTF-8" give Japanese; "japanese" or "jam" give English, since only
    // "ja" itself or "ja" followed by "_" or "." counts.
    return name == u"ja" || name.startsWith(QStringLiteral("ja_")) ||
                   name.startsWith(QStringLiteral("ja."))
               ? Language::Japanese
               : Language::English;
}

Environment ProcessEnvironment() {
    return Environment{qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                       qEnvironmentVariable("LANG")};
}

Language Choose(const std::optional<Language>& option, const Environment& environment) {
    if (option) {
        return *option;
    }
    // An empty variable counts as unset: with LC_ALL="" and LANG=ja_JP.UTF-8 the choice is
    // Japanese.
    for (const QString* name : {&environment.lc_all, &environment.lc_messages, &environment.lang}) {
        if (!name->isEmpty()) {
            return FromLocaleName(*name);
        }
    }
    return Language::English;
}

void SetCurrent(Language language) {
    current = language;
}

Language Current() {
    return current;
}

QString Translate(const QString& japanese, Language language) {
    // Core texts are already Japanese, so that language needs no lookup.
    return language == Language::Japanese ? japanese : ToEnglish(japanese);
}

QString Translate(const QString& japanese) {
    return Translate(japanese, current);
}

QString Say(const char* english, const char* japanese) {
    return QString::fromUtf8(current == Language::Japanese ? japanese : english);
}

}  // namespace CliLanguage
