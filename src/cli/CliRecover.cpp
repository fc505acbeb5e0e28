// varnel-cli recover: the samples of a real-time run that did not end normally (the program was
// killed, the machine went down), written from its journal as a data file.
#include <QFileInfo>
#include <QJsonDocument>

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"
#include "datafile/DataFile.h"
#include "dataview/RealTimeJournal.h"
#include "text/LangageSet.h"

namespace CliCommands {

int Recover(const QStringList& list) {
    using CliLanguage::Say;
    using RealTimeJournal::ReadResult;
    const QString command = QStringLiteral("recover");
    CliArgs args(list);
    const bool json = args.Flag(QStringLiteral("--json"));
    const auto output = args.Value(QStringLiteral("--output"), QStringLiteral("-o"));
    if (const auto problem = args.Problem()) {
        return UsageError(command, *problem);
    }
    if (!output || output->isEmpty() || *output == u"-") {
        return UsageError(command, Say("-o FILE.csv is required", "-o FILE.csv が必要です"));
    }
    const QString folder = RealTimeJournal::DefaultFolder();
    const QStringList left = RealTimeJournal::LeftBehind(folder);
    const auto none_left = [&folder] {
        // A run still going on in another program holds its journal: that is no run to recover,
        // and saying "none left" would send its user looking for lost samples.
        const QStringList running = RealTimeJournal::InUse(folder);
        if (!running.isEmpty()) {
            PrintErr(Say("no real-time run to recover: the journal %1 is in use by a measurement "
                         "still running in another program; its samples are saved when that run "
                         "ends",
                         "復元するリアルタイム測定はありません: 記録 %1 は別のプログラムで実行中の"
                         "測定が使っています。その測定の終了時に保存されます")
                         .arg(running.first()));
            return kFailure;
        }
        PrintErr(Say("no real-time run to recover (no journal left in %1)",
                     "復元するリアルタイム測定はありません（%1 に記録がありません）")
                     .arg(folder));
        return kFailure;
    };
    if (left.isEmpty()) {
        return none_left();
    }
    // The data file must not take the place of a journal: that would lose the run.
    if (const auto refused = RefuseOutput(command, *output, left)) {
        return *refused;
    }
    // The oldest run first; each call writes one.
    const QString path = left.first();
    const ReadResult journal = RealTimeJournal::Read(path);
    const bool japanese = CliLanguage::Current() == Language::Japanese;
    switch (journal.outcome) {
        case ReadResult::Outcome::Missing:
            return none_left();
        case ReadResult::Outcome::Rejected: {
            // Never written half-way: the file goes aside for a look, and the next run starts
            // with a clean place.
            const QString reason = RealTimeJournal::ProblemText(journal, japanese);
            const auto aside = RealTimeJournal::SetAside(path);
            PrintErr(Say("the journal %1 cannot be recovered: %2", "記録 %1 は復元できません: %2")
                         .arg(path, reason));
            PrintErr(aside ? Say("it was set aside as %1", "%1 に移しました").arg(*aside)
                           : Say("it could not be set aside", "移せませんでした"));
            return kFailure;
        }
        case ReadResult::Outcome::Recovered:
            break;
    }
    if (journal.torn_end) {
        PrintErr(Say("the last sample was cut short by the end of the run and is left out",
                     "最後の測定値は書きかけだったため除きました"));
    }
    // Held while the file is written: nobody else recovers the same run meanwhile.
    RealTimeJournal::Claim claim = RealTimeJournal::Claim::Of(path);
    if (!claim.Holds()) {
        return none_left();
    }
    OutputFailure failure;
    if (!WriteDataFile(*output, journal.data, &failure)) {
        // The journal stays for another try.
        return Failed(SaveFailureText(failure));
    }
    claim.Release();
    PrintErr(Say("samples recovered: %1", "%1点を復元しました").arg(journal.data.SampleCount()));
    if (left.size() > 1) {
        PrintErr(Say("runs still to recover: %1 (run varnel-cli recover again)",
                     "復元できる測定があと %1 件あります: もう一度 varnel-cli recover を実行して"
                     "ください")
                     .arg(left.size() - 1));
    }
    if (json) {
        PrintOut(QString::fromUtf8(
            QJsonDocument(SummaryObject(journal.data, QFileInfo(*output).absoluteFilePath()))
                .toJson(QJsonDocument::Indented)));
    }
    return kSuccess;
}

}  // namespace CliCommands
