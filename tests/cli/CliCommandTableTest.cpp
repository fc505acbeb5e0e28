// The table of varnel-cli's commands, from which the dispatch, the overview (--help) and each
// command's help are made: every command runs one way, the overview lists it once under its own
// name, and its help names it, in both languages.
#include <gtest/gtest.h>

#include <QStringList>

#include "cli/CliCommands.h"
#include "cli/CliLanguage.h"

namespace {

// How many lines of the overview list the synopsis: at the start of a command line, or after
// " | " on a line shared with the command before.
int ListingsOf(const QString& overview, const QString& synopsis) {
    int found = 0;
    for (const QString& line : overview.split(u'\n')) {
        if (line.startsWith(QStringLiteral("  ") + synopsis) ||
            line.contains(QStringLiteral(" | ") + synopsis)) {
            ++found;
        }
    }
    return found;
}

TEST(CliCommandTable, EveryCommandRunsOneWayAndIsDescribedInBothLanguages) {
    const Language before = CliLanguage::Current();
    QStringList english_help;
    for (const Language language : {Language::English, Language::Japanese}) {
        CliLanguage::SetCurrent(language);
        const QString overview = CliCommands::Usage();
        std::size_t k = 0;
        for (const CliCommands::Command& c : CliCommands::AllCommands()) {
            const QString name = QString::fromLatin1(c.name);
            SCOPED_TRACE(name.toStdString());
            EXPECT_NE(c.on_logger == nullptr, c.alone == nullptr);
            EXPECT_EQ(CliCommands::FindCommand(name), &c);
            const QString synopsis = QString::fromUtf8(c.synopsis);
            EXPECT_TRUE(synopsis == name || synopsis.startsWith(name + u' '));
            EXPECT_EQ(ListingsOf(overview, synopsis), 1);

            const QString help = CliCommands::CommandUsage(name);
            const QString usage_line = help.section(u'\n', 0, 0);
            EXPECT_TRUE(usage_line.startsWith(QStringLiteral("varnel-cli ")));
            EXPECT_TRUE(usage_line.contains(u' ' + name + u' ') || usage_line.endsWith(u' ' + name))
                << usage_line.toStdString();
            if (language == Language::English) {
                english_help << help;
            } else {
                EXPECT_NE(help, english_help.value(static_cast<qsizetype>(k)));
            }
            ++k;
        }
    }
    EXPECT_EQ(CliCommands::FindCommand(u"help"), nullptr);
    EXPECT_EQ(CliCommands::CommandUsage(QStringLiteral("help")), CliCommands::Usage());
    CliLanguage::SetCurrent(before);
}

}  // namespace
