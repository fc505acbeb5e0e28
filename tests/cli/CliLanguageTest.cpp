// The language of varnel-cli's messages: chosen from --lang and the locale, and the core's
// Japanese catalogue texts said in it.
#include "cli/CliLanguage.h"

#include <gtest/gtest.h>

#include "cli/CliCommands.h"

namespace {

using namespace CliLanguage;

// MessageText, InfoFieldLabel and StatusWord take the language as an int, so the enumerators are
// converted once here.
constexpr int ja = static_cast<int>(Language::Japanese);
constexpr int en = static_cast<int>(Language::English);

// Environment holds LC_ALL, LC_MESSAGES and LANG in that order. The cases show that the first
// non-empty one decides, so C in LC_ALL gives English over Japanese below it. An explicit option
// wins over all three.
TEST(CliLanguage, ChoiceFromOptionAndLocale) {
    const auto J = Language::Japanese;
    const auto E = Language::English;
    const struct {
        std::optional<Language> option;
        Environment environment;
        Language expected;
    } cases[] = {
        {std::nullopt, {"", "", "C"}, E},
        {std::nullopt, {"", "", "C.UTF-8"}, E},
        {std::nullopt, {"", "", "ja_JP.UTF-8"}, J},
        {std::nullopt, {"", "", "ja"}, J},
        {std::nullopt, {"", "", "en_US.UTF-8"}, E},
        {std::nullopt, {"", "", "jv_ID"}, E},
        {std::nullopt, {"", "", ""}, E},
        {std::nullopt, {"", "ja_JP.UTF-8", "C"}, J},
        {std::nullopt, {"C", "ja_JP.UTF-8", "ja_JP.UTF-8"}, E},
        {std::nullopt, {"ja_JP.eucJP", "", "en_GB.UTF-8"}, J},
        {J, {"C", "C", "C"}, J},
        {E, {"ja_JP.UTF-8", "", "ja_JP.UTF-8"}, E},
    };
    // ja_JP.UTF-8 and bare ja give Japanese. jv_ID, which also starts with j, gives English, as do
    // an empty locale and C.
    for (const auto& c : cases) {
        EXPECT_EQ(Choose(c.option, c.environment), c.expected)
            << c.environment.lc_all.toStdString() << "|" << c.environment.lc_messages.toStdString()
            << "|" << c.environment.lang.toStdString();
    }
    EXPECT_EQ(FromOption("ja"), Language::Japanese);
    EXPECT_EQ(FromOption("en"), Language::English);
    // Any name other than ja and en, such as de, gives nullopt.
    EXPECT_EQ(FromOption("de"), std::nullopt);
}

// Translate maps a Japanese catalogue text to the English entry with the same number. Texts made
// of a label and a state word, or of two messages joined by \r\n, are translated part by part.
// Text not in the catalogue is returned as is. Entry 110 is expected trimmed, so whitespace around
// the catalogue's English text is not kept.
TEST(CliLanguage, CatalogueTextsInEnglish) {
    const struct {
        QString japanese;
        QString english;
    } cases[] = {
        {MessageText(ja, 116), "Unconnection"},
        {MessageText(ja, 107), "The communication was not able to begin"},
        {MessageText(ja, 110), MessageText(en, 110).trimmed()},
        // Composed by the core: a label and a state word; a message and its question.
        {InfoFieldLabel(ja, 7) + ": " + StatusWord(ja, 5), "State of operation: Be recording"},
        {InfoFieldLabel(ja, 12) + ": " + StatusWord(ja, FieldValue()),
         "Temp Alarm (Max): Unsetting"},
        {MessageText(ja, 69) + "\r\n" + MessageText(ja, 43),
         MessageText(en, 69) + "\r\n" + MessageText(en, 43)},
        // Not in the catalogue: kept.
        {"TimeOut", "TimeOut"},
        {"/tmp/データ.csv", "/tmp/データ.csv"},
        {"Unconnection: no logger found", "Unconnection: no logger found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Translate(c.japanese, Language::English), c.english) << c.japanese.toStdString();
        // Asked for Japanese, Translate returns its input unchanged.
        EXPECT_EQ(Translate(c.japanese, Language::Japanese), c.japanese);
    }
}

// SetCurrent sets the language that Say and the one-argument Translate use. This test ends with
// English in force.
TEST(CliLanguage, OwnTextsFollowTheLanguageInForce) {
    SetCurrent(Language::Japanese);
    EXPECT_EQ(Say("no sample taken", "測定値がありません"), "測定値がありません");
    EXPECT_EQ(Translate(MessageText(ja, 101)), MessageText(ja, 101));
    SetCurrent(Language::English);
    EXPECT_EQ(Say("no sample taken", "測定値がありません"), "no sample taken");
    EXPECT_EQ(Translate(MessageText(ja, 101)), "Set it");
}

// Why inspect could not read a file, with its line, in the language in force; the limits are
// said with their numbers.
TEST(CliLanguage, ReadFailuresWithTheirLine) {
    const struct {
        DataFileError error;
        Language language;
        QString said;
    } cases[] = {
        {{DataFileFailure::ValueNotFinite, 12},
         Language::English,
         "line 12: a value is too large to be a number"},
        {{DataFileFailure::ValueNotFinite, 12},
         Language::Japanese,
         "12 行目: 値が数として大きすぎます"},
        {{DataFileFailure::NotADate, 1'000'001},
         Language::English,
         "line 1000001: the date is not a date"},
        {{DataFileFailure::NoTitleLine, 0},
         Language::English,
         "no title line (a line with the Number and Date titles)"},
        {{DataFileFailure::TooManyColumns, 3},
         Language::English,
         "line 3: more than 16384 columns"},
        {{DataFileFailure::TooLarge, 0}, Language::Japanese, "ファイルが 128 MB を超えています"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CliCommands::ReadFailureText(c.error, c.language), c.said);
    }
    // Every failure has its text in both languages, with nothing left unfilled.
    for (int reason = 0; reason < kDataFileFailureCount; ++reason) {
        for (const Language language : {Language::Japanese, Language::English}) {
            const QString text =
                CliCommands::ReadFailureText({static_cast<DataFileFailure>(reason), 0}, language);
            // Checked for each reason from 0 to kDataFileFailureCount − 1. No % may remain, which
            // means every placeholder was filled.
            EXPECT_FALSE(text.isEmpty()) << reason;
            EXPECT_FALSE(text.contains(u'%')) << text.toStdString();
        }
    }
}

}  // namespace
