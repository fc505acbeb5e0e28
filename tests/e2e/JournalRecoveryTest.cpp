// A real-time run survives a crash: varnel-cli killed with SIGKILL mid-run and its samples
// written again by varnel-cli recover; torn and foreign journals reported and set aside; the
// desktop's window of a run that was never saved opening again at the next start.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/MainForm.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileLines.h"
#include "dataview/DataFormRig.h"
#include "dataview/RealTimeJournal.h"
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"
#include "support/SimulatorProcess.h"

namespace {

class JournalCliRecovery : public testing::Test {
  protected:
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = ProgramEnvironment(dir_.path());
        env.insert("LC_ALL", "C");
        return env;
    }
    ProgramRun Recover(const QString& output) {
        return RunProgram(CliPath(), {"recover", "-o", output}, 30000, Environment());
    }
    // The journal as a run writes it, with `samples` samples, left as a killed program leaves
    // it (at the path of an earlier release unless told).
    void WriteJournal(std::size_t samples, const QString& path = {}, double first = 20) {
        RealTimeJournal::Writer writer;
        RealTimeJournal::Header header;
        header.interval_text = QStringLiteral("2秒");
        header.channel_kinds = {kKindTemperatureC, kKindHumidity};
        header.info[HardStatusField::RecognitionName] = FieldValue::Text("0012");
        ASSERT_TRUE(writer.Open(path.isEmpty() ? journal_ : path, header));
        for (std::size_t i = 0; i < samples; ++i) {
            const double x = static_cast<double>(i);
            writer.Append(43476.0 + x / 43200, std::vector<double>{first + x, 50 - x});
        }
    }
    // The journals in the state folder.
    QStringList Journals() const { return QDir(folder_).entryList({"*.journal"}, QDir::Files); }
    QStringList SetAside() const {
        return QDir(QFileInfo(journal_).path()).entryList({"realtime.journal.rejected-*"});
    }

    QTemporaryDir dir_;
    QString folder_ = dir_.filePath("state/varnel-controller");
    QString journal_ = folder_ + "/realtime.journal";
};

TEST_F(JournalCliRecovery, KilledRunIsRecoveredWithEverySampleStreamed) {
    SimulatorProcess sim;
    const QString bus = dir_.filePath("bus");
    ASSERT_FALSE(sim.Start(LoggerSimPath(), bus, {"--no-pacing"}).isEmpty());
    QProcess run;
    run.setProcessEnvironment(Environment());
    run.start(CliPath(), {"--sim-bus", bus, "realtime", "--interval", "2s", "--format", "csv", "-o",
                          dir_.filePath("never.csv")});
    // Each sample is streamed once it has gone to the journal.
    QStringList streamed;
    while (streamed.size() < 3 && run.waitForReadyRead(30000)) {
        while (run.canReadLine()) {
            // The line as the data file has it: its leading space kept, the line end not.
            QString line = QString::fromLatin1(run.readLine());
            while (line.endsWith(u'\n') || line.endsWith(u'\r')) {
                line.chop(1);
            }
            streamed << line;
        }
    }
    ASSERT_GE(streamed.size(), 3) << run.readAllStandardError().toStdString();
    run.kill();  // SIGKILL: no handler, no end of the run
    run.waitForFinished();
    EXPECT_EQ(Journals().size(), 1);
    EXPECT_FALSE(QFile::exists(dir_.filePath("never.csv")));

    const QString recovered = dir_.filePath("recovered.csv");
    const ProgramRun r = Recover(recovered);
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const auto lines = ReadTextLines(recovered);
    ASSERT_TRUE(lines.has_value());
    QStringList written;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const std::string_view line = (*lines)[i];
        written << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    }
    for (const QString& sample : streamed) {
        EXPECT_TRUE(written.contains(sample)) << sample.toStdString();
    }
    const auto data = ReadDataFile(recovered);
    ASSERT_TRUE(data.has_value());
    EXPECT_GE(data->SampleCount(), static_cast<std::size_t>(streamed.size()));
    EXPECT_TRUE(Journals().isEmpty());
    // Nothing is left to recover a second time.
    const ProgramRun again = Recover(dir_.filePath("again.csv"));
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_TRUE(again.err.contains("no real-time run to recover")) << again.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("again.csv")));
}

TEST_F(JournalCliRecovery, TornJournalGivesTheWholeSamplesAndSaysSo) {
    WriteJournal(3);
    ASSERT_TRUE(QFile::resize(journal_, QFileInfo(journal_).size() - 5));
    const QString out = dir_.filePath("torn.csv");
    const ProgramRun r = Recover(out);
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("last sample was cut short")) << r.err.toStdString();
    const auto data = ReadDataFile(out);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->SampleCount(), 2u);
    EXPECT_EQ(data->channels[1].values, (std::vector<double>{50, 49}));
}

TEST_F(JournalCliRecovery, OneRunPerCallOldestFirstAndRunsStillGoingLeftAlone) {
    const QString older = RealTimeJournal::NewPath(folder_);
    const QString newer = RealTimeJournal::NewPath(folder_);
    const QString going = RealTimeJournal::NewPath(folder_);
    WriteJournal(2, newer, 30);
    WriteJournal(3, older, 10);
    QFile aged(older);
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
    aged.close();
    // A run still going on in this process holds its journal.
    RealTimeJournal::Writer running;
    RealTimeJournal::Header header;
    header.channel_kinds = {kKindTemperatureC};
    ASSERT_TRUE(running.Open(going, header));

    const struct {
        const char* file;
        std::size_t samples;
        double first;
        bool more_left;
    } calls[] = {{"first.csv", 3, 10, true}, {"second.csv", 2, 30, false}};
    for (const auto& call : calls) {
        SCOPED_TRACE(call.file);
        const ProgramRun r = Recover(dir_.filePath(call.file));
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err.contains("runs still to recover: 1 (run varnel-cli recover again)"),
                  call.more_left)
            << r.err.toStdString();
        const auto data = ReadDataFile(dir_.filePath(call.file));
        ASSERT_TRUE(data.has_value());
        ASSERT_EQ(data->SampleCount(), call.samples);
        EXPECT_EQ(data->channels[0].values[0], call.first);
    }
    // Regression: with only a run still going left, recover said "no journal left", and its
    // user went looking for samples lost.
    const ProgramRun none = Recover(dir_.filePath("third.csv"));
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_TRUE(none.err.startsWith("no real-time run to recover: the journal " + going +
                                    " is in use by a measurement still running in another "
                                    "program"))
        << none.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("third.csv")));
    EXPECT_EQ(Journals(), QStringList{QFileInfo(going).fileName()});
}

TEST_F(JournalCliRecovery, ForeignOrDamagedJournalIsReportedAndSetAsideNotWritten) {
    const struct {
        const char* name;
        QByteArray bytes;  // empty: a journal with its first record damaged
        const char* reason;
    } cases[] = {
        {"foreign", "ﾃﾞｰﾀ種別,ﾘｱﾙﾀｲﾑﾃﾞｰﾀ\r\n", "not a real-time journal"},
        {"damaged record", {}, "sample 1 is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        if (bytes.isEmpty()) {
            WriteJournal(3);
            QFile file(journal_);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            bytes = file.readAll();
            bytes[bytes.size() - 3 * 28] = 'x';
        }
        QDir().mkpath(QFileInfo(journal_).path());
        QFile file(journal_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        for (const QString& old : SetAside()) {
            QFile::remove(QFileInfo(journal_).path() + "/" + old);
        }
        const QString out = dir_.filePath("never.csv");
        const ProgramRun r = Recover(out);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(journal_));
        const QStringList aside = SetAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(r.err.contains(aside.first())) << r.err.toStdString();
        QFile kept(QFileInfo(journal_).path() + "/" + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
    }
}

// The desktop in this process: a data window's run over the rig's application state, and the
// main window's start-up recovery.
class JournalDesktopRecovery : public DataFormTest {
  protected:
    JournalDesktopRecovery() { clock_.SetNow(kStart); }

    // A run in a window of its own, with three samples, journaled as the main window does it.
    DataForm* StartRun() {
        auto* form = new DataForm(DataFormPartsOf(status_, frontend_), settings_);
        forms_.push_back(form);
        form->SetSaveFlow([this](QWidget*, SettingsStore&, const DataSet&, QString*) {
            ++saves_;
            return save_result_;
        });
        form->SetJournalPath(RealTimeJournal::NewPath(folder_));
        status_.Presence().MarkConnected();  // a logger as far as the run can tell
        form->RealStart(QStringLiteral("2秒"));
        DataSet first = Downloaded(1);
        first.data_form_type = kRealTimeData;
        status_.RealDataForm()->AllDataSet(first);
        for (int i = 1; i < 3; ++i) {
            status_.RealDataForm()->OneDataSet(
                {{kKindTemperatureC, {20.0 + i}}, {kKindHumidity, {50.0}}, {kKindDewPointC, {9.0}}},
                kStart + 2 * i * kSecond);
        }
        return form;
    }

    QStringList Journals() const { return QDir(folder_).entryList({"*.journal"}, QDir::Files); }

    QString folder_ = dir_.filePath("state/varnel-controller");
    QString journal_ = folder_ + "/realtime.journal";  // as an earlier release named it
};

TEST_F(JournalDesktopRecovery, RunKeepsItsJournalUntilSavedOrDiscarded) {
    const struct {
        const char* name;
        bool answer;
        bool save_result;
        bool journal_left;
    } cases[] = {
        {"closed without saving", false, true, false},
        {"saved", true, true, false},
        {"save failed: the window and the journal stay", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<DataForm> form = StartRun();
        EXPECT_EQ(Journals().size(), 1);
        // Ended but not saved: a crash now still finds the samples.
        frontend_.answers = {false};
        form->RealEndCommand()->click();
        EXPECT_EQ(Journals().size(), 1);
        frontend_.answers = {c.answer};
        save_result_ = c.save_result;
        form->close();
        EXPECT_EQ(!Journals().isEmpty(), c.journal_left);
        for (const QString& name : Journals()) {
            QFile::remove(folder_ + "/" + name);
        }
    }
}

TEST_F(JournalDesktopRecovery, StartOpensAnUnsavedRunUnsavedWithEverySample) {
    QPointer<DataForm> killed = StartRun();
    const DataSet taken = killed->Data();
    const QString caption = killed->Caption();
    delete killed.data();  // no close, no question: as a crash leaves it
    ASSERT_EQ(Journals().size(), 1);

    MainForm main_form(settings_);
    main_form.SetApplicationStatus(&status_, &frontend_);
    main_form.SetJournalFolder(folder_);
    ASSERT_EQ(main_form.RecoverJournals(), 1);
    EXPECT_TRUE(frontend_.messages.isEmpty());
    QMdiSubWindow* sub = main_form.MdiArea()->subWindowList().last();
    auto* form = qobject_cast<DataForm*>(sub->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Data().dates, taken.dates);
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(form->Data().channels[c].values, taken.channels[c].values);
    }
    EXPECT_EQ(form->Data().data_form_type, kRealTimeData);
    EXPECT_EQ(form->Caption(), caption);
    EXPECT_FALSE(form->SavedFlag());
    EXPECT_TRUE(form->FileSaveCommand()->isEnabled());
    EXPECT_FALSE(form->RealFrame()->isVisible());
    EXPECT_FALSE(form->IsMeasuring());
    // The save question on closing; No lets the samples and the journal go.
    frontend_.questions.clear();
    frontend_.answers = {false};
    EXPECT_TRUE(sub->close());
    EXPECT_EQ(frontend_.questions.size(), 1);
    EXPECT_TRUE(Journals().isEmpty());
}

TEST_F(JournalDesktopRecovery, EachRunKeepsItsOwnJournalAndOnlyLeftBehindOnesOpen) {
    // A run ended and not saved, then a second run started while its window is still open.
    QPointer<DataForm> ended = StartRun();
    frontend_.answers = {false};
    ended->RealEndCommand()->click();
    const DataSet ended_taken = ended->Data();
    QPointer<DataForm> going = StartRun();
    ASSERT_TRUE(going->IsMeasuring());
    ASSERT_EQ(Journals().size(), 2);

    // The first window goes as a crash takes it; the second run goes on.
    delete ended.data();
    MainForm main_form(settings_);
    main_form.SetApplicationStatus(&status_, &frontend_);
    main_form.SetJournalFolder(folder_);
    ASSERT_EQ(main_form.RecoverJournals(), 1);
    auto* form = qobject_cast<DataForm*>(main_form.MdiArea()->subWindowList().last()->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Data().dates, ended_taken.dates);
    EXPECT_EQ(form->Data().channels[0].values, ended_taken.channels[0].values);
    EXPECT_TRUE(going->IsMeasuring());
    EXPECT_EQ(Journals().size(), 2);
    // Opened once only: a second look finds nothing left behind.
    EXPECT_EQ(main_form.RecoverJournals(), 0);
}

TEST_F(JournalDesktopRecovery, StartReportsAForeignJournalOnceAndSetsItAside) {
    QDir().mkpath(QFileInfo(journal_).path());
    QFile file(journal_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not ours");
    file.close();
    MainForm main_form(settings_);
    main_form.SetApplicationStatus(&status_, &frontend_);
    main_form.SetJournalFolder(folder_);
    EXPECT_EQ(main_form.RecoverJournals(), 0);
    ASSERT_EQ(frontend_.messages.size(), 1);
    EXPECT_TRUE(frontend_.messages.first().contains("記録ファイルではありません"));
    EXPECT_TRUE(frontend_.messages.first().contains(journal_ + ".rejected-"));
    EXPECT_FALSE(QFile::exists(journal_));
    EXPECT_TRUE(main_form.MdiArea()->subWindowList().isEmpty());
}

}  // namespace
