// The checks after every random-use step: nothing the user has is lost (a data window with
// unsaved samples goes only after No to its question, or after a save that reads back equal; the
// logger hears that its samples were taken only while a window holds them), real-time dates
// strictly increase and the run's journal holds what its window holds, the main window takes
// input when nothing is in its way, and after an operation the panel shows the logger as it is.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <cmath>

#include "RandomUser.h"
#include "datafile/DataFile.h"
#include "dataview/RealTimeJournal.h"
#include "dataview/RealTimeRecorder.h"
#include "dataview/ReportForm.h"
#include "print/PrintOutForm.h"
#include "protocol/LoggerOperation.h"
#include "text/LangageSet.h"

namespace {

// A saved file holds the window's samples: dates to the second, values to the written hundredth.
QString Difference(const DataSet& file, const DataSet& window) {
    if (file.SampleCount() != window.SampleCount()) {
        return QStringLiteral("%1 samples in the file, %2 in the window")
            .arg(file.SampleCount())
            .arg(window.SampleCount());
    }
    if (file.channels.size() != window.channels.size()) {
        return QStringLiteral("the channels differ");
    }
    for (std::size_t i = 0; i < file.SampleCount(); ++i) {
        if (std::abs(file.dates[i] - window.dates[i]) > 0.6 / 86400) {
            return QStringLiteral("sample %1: another date").arg(i + 1);
        }
        for (std::size_t c = 0; c < file.channels.size(); ++c) {
            const double a = file.channels[c].values[i];
            const double b = window.channels[c].values[i];
            if (std::isnan(a) && std::isnan(b)) {
                continue;  // missing in both
            }
            if (!(std::abs(a - b) <= 0.0051)) {
                return QStringLiteral("sample %1 channel %2: another value").arg(i + 1).arg(c);
            }
        }
    }
    return {};
}

}  // namespace

RandomUser::Tracked* RandomUser::TrackedOf(int id) {
    for (Tracked& t : tracked_) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

void RandomUser::RefreshTracked() {
    if (desktop_) {
        for (DataForm* form : desktop_->Main().findChildren<DataForm*>()) {
            const bool known = std::any_of(tracked_.begin(), tracked_.end(),
                                           [form](const Tracked& t) { return t.form == form; });
            if (known) {
                continue;
            }
            Tracked t;
            t.form = form;
            t.id = next_id_++;
            form->installEventFilter(this);
            form->setProperty("random_use_id", t.id);
            const int id = t.id;
            connect(form, &QObject::destroyed, this, [this, id] { WindowGone(id); });
            tracked_.push_back(t);
        }
    }
    for (Tracked& t : tracked_) {
        if (!t.form.isNull()) {
            Snapshot(t);
        }
    }
}

void RandomUser::Snapshot(Tracked& t) {
    const DataForm& form = *t.form;
    const bool was_saved = t.saved;
    t.caption = form.Caption();
    t.samples = form.Data().SampleCount();
    t.type = form.Data().data_form_type;
    t.saved = form.SavedFlag();
    if (!was_saved && t.saved && t.samples > 0) {
        CheckSaved(t, form);
    }
    if (t.type == kRealTimeData) {
        CheckRealTime(t);
    }
}

bool RandomUser::eventFilter(QObject* watched, QEvent* event) {
    // The window's last look before it goes: closing hides it first.
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
        if (Tracked* t = TrackedOf(watched->property("random_use_id").toInt());
            t != nullptr && !t->form.isNull()) {
            Snapshot(*t);
        }
    }
    return QObject::eventFilter(watched, event);
}

void RandomUser::WindowGone(int id) {
    Tracked* t = TrackedOf(id);
    if (t == nullptr) {
        return;
    }
    Note(QStringLiteral("  window \"%1\" went (%2 samples, %3)")
             .arg(t->caption)
             .arg(t->samples)
             .arg(t->saved ? "saved" : (t->let_go ? "let go" : "unsaved")));
    if (!t->saved && t->samples > 0 && !t->let_go) {
        Fail(QStringLiteral("the window \"%1\" went with %2 unsaved samples, not let go by No")
                 .arg(t->caption)
                 .arg(t->samples));
    }
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                  [id](const Tracked& x) { return x.id == id; }),
                   tracked_.end());
}

void RandomUser::CheckSaved(Tracked& t, const DataForm& form) {
    // A window filled from a file is saved from the start; only a save the user chose is read
    // back.
    if (last_save_path_.isEmpty()) {
        return;
    }
    const QString path = last_save_path_;
    last_save_path_.clear();
    if (RandomUseFiles::IsFifo(path)) {
        // Written into the FIFO for the program that reads it: nothing to read back.
        Tally(QStringLiteral("saves into a FIFO"));
        return;
    }
    Tally(QStringLiteral("saves"));
    const auto file = ReadDataFile(path);
    if (!file) {
        Fail(QStringLiteral("the window \"%1\" says saved, but %2 does not read back")
                 .arg(t.caption, path));
        return;
    }
    if (const QString why = Difference(*file, form.Data()); !why.isEmpty()) {
        Fail(QStringLiteral("the window \"%1\" saved to %2: %3").arg(t.caption, path, why));
    }
}

void RandomUser::CheckRealTime(Tracked& t) {
    const std::vector<double>& dates = t.form->Data().dates;
    if (t.dates_checked == 0 && !dates.empty()) {
        Tally(QStringLiteral("real-time windows"));
    }
    if (dates.size() > t.dates_checked) {
        tallies_[QStringLiteral("real-time samples")] +=
            static_cast<int>(dates.size() - t.dates_checked);
    }
    const std::vector<int>& marks = t.form->Data().marks;
    std::size_t i = std::max<std::size_t>(t.dates_checked, 1);
    for (; i < dates.size(); ++i) {
        if (dates[i] > dates[i - 1]) {
            continue;
        }
        // A sample keeps the computer's time it was taken at: after the clock was set back it
        // may be earlier than the one before, and then it starts a segment.
        if (clock_set_back_ && i < marks.size() && marks[i] == 1) {
            Tally(QStringLiteral("real-time samples dated back by the clock"));
            continue;
        }
        Fail(QStringLiteral("real-time window \"%1\": sample %2 is not later than the one before%3")
                 .arg(t.caption)
                 .arg(i + 1)
                 .arg(clock_set_back_ ? QStringLiteral(" and starts no segment") : QString()));
        break;
    }
    t.dates_checked = dates.size();
}

void RandomUser::CheckJournals() {
    // Every run window with samples has its journal, holding the same samples.
    const QStringList names = QDir(journals_).entryList({QStringLiteral("*.journal")}, QDir::Files);
    std::vector<RealTimeJournal::ReadResult> journals;
    for (const QString& name : names) {
        journals.push_back(RealTimeJournal::Read(journals_ + u'/' + name));
    }
    for (Tracked& t : tracked_) {
        // A window whose data the user let go has let its journal go too (it is on its way out).
        if (t.form.isNull() || t.type != kRealTimeData || t.samples == 0 || t.saved || t.let_go) {
            continue;
        }
        // A run whose journal could not be written has said so; its window holds the samples.
        if (t.form->Recorder() != nullptr && t.form->Recorder()->JournalFailed()) {
            Tally(QStringLiteral("journals that failed"));
            continue;
        }
        const DataSet& window = t.form->Data();
        bool found = false;
        for (const auto& journal : journals) {
            if (journal.outcome != RealTimeJournal::ReadResult::Outcome::Recovered ||
                journal.data.dates.empty() || journal.data.dates.front() != window.dates.front()) {
                continue;
            }
            found = true;
            Tally(QStringLiteral("journals compared"));
            if (journal.data.dates != window.dates) {
                Fail(QStringLiteral("the journal of \"%1\" holds %2 samples, the window %3")
                         .arg(t.caption)
                         .arg(journal.data.SampleCount())
                         .arg(window.SampleCount()));
            }
            for (std::size_t c = 0; c < window.channels.size() && c < journal.data.channels.size();
                 ++c) {
                if (journal.data.channels[c].values != window.channels[c].values) {
                    Fail(QStringLiteral("the journal of \"%1\" holds other values").arg(t.caption));
                }
            }
        }
        if (!found) {
            Fail(
                QStringLiteral("the real-time window \"%1\" with %2 unsaved samples has no journal")
                    .arg(t.caption)
                    .arg(t.samples));
        }
    }
}

void RandomUser::LoggerMarked() {
    // The logger is told its samples were taken: a data window must hold them by now.
    RefreshTracked();
    Tally(QStringLiteral("downloads"));
    for (auto t = tracked_.rbegin(); t != tracked_.rend(); ++t) {
        if (!t->form.isNull() && !t->marked && t->type == kDownloadedData && t->samples > 0) {
            t->marked = true;
            last_mark_chain_ = chains_ended_;
            Note(QStringLiteral("  the logger is marked downloaded: \"%1\" holds %2 samples")
                     .arg(t->caption)
                     .arg(t->samples));
            return;
        }
    }
    if (last_mark_chain_ == chains_ended_ && desktop_->Status().Chain().ChainRunning()) {
        Note(QStringLiteral("  the mark is sent again in the same operation"));
        return;
    }
    Fail(QStringLiteral("the logger was marked downloaded with no new window holding its samples"));
}

void RandomUser::CheckChainEnd(const ChainResult& result) {
    ApplicationStatus& status = desktop_->Status();
    if (result.Failed() || status.Chain().ChainRunning() ||
        status.Presence().GetConnectionState() != 1) {
        return;
    }
    const auto op = static_cast<LoggerOperation>(result.operation);
    if (op == kRealTimeFirst || op == kRealTimeNext || op == kDownload || op == kMarkDownloaded) {
        return;
    }
    const QString state = sim_.State();
    if (RandomUseSimulator::Field(state, QStringLiteral("plugged")) != u"1" ||
        RandomUseSimulator::Field(state, QStringLiteral("faults")) != u"0") {
        return;
    }
    const QString run = RandomUseSimulator::Field(state, QStringLiteral("state"));
    const bool reserved = RandomUseSimulator::Field(state, QStringLiteral("reserved")) != u"none";
    // A reserved logger that has not begun shows "予約登録中" as its state.
    const QString word = run == u"recording" ? StatusWord(5)
                         : run == u"paused"  ? StatusWord(6)
                         : reserved          ? StatusWord(8)
                                             : StatusWord(4);
    auto* picture = desktop_->Panel()->findChild<QWidget*>(QStringLiteral("PindleStatusPicture"));
    const QString shown = picture != nullptr ? picture->accessibleDescription() : QString();
    // The logger's own clock may have moved it on since it was read: a reservation that has
    // begun, or a one-time recording whose memory filled up.
    const bool moved_on = (word == StatusWord(5) && shown.contains(StatusWord(8))) ||
                          (word == StatusWord(4) && shown.contains(StatusWord(5)) &&
                           RandomUseSimulator::Field(state, QStringLiteral("mode")) == u"once");
    if (!shown.contains(word) && !moved_on) {
        Fail(QStringLiteral("after operation %1 the logger is \"%2\" but the panel shows \"%3\"")
                 .arg(result.operation)
                 .arg(word, QString(shown).replace(u'\n', u'/')));
    }
}

void RandomUser::CheckOutputs() {
    for (const QString& fifo : files_.fifos) {
        if (!RandomUseFiles::IsFifo(fifo)) {
            Fail(QStringLiteral("%1 is no longer a FIFO").arg(fifo));
        }
    }
    ApplicationStatus& status = desktop_->Status();
    QWidget* modal = QApplication::activeModalWidget();
    // Nothing is being written: no dialog up, no operation, and no print or report dialog left
    // (one closed by Escape while it prints goes on printing until its print has ended).
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    const bool writer_alive = std::any_of(windows.begin(), windows.end(), [](QWidget* w) {
        return qobject_cast<PrintOutForm*>(w) != nullptr || qobject_cast<ReportForm*>(w) != nullptr;
    });
    const bool idle = modal == nullptr && !writer_alive && !status.Chain().ChainRunning() &&
                      !status.ProgressShown();
    if (replace_check_ && !RandomUseFiles::IsFifo(replace_check_->path)) {
        ReplaceCheck& check = *replace_check_;
        const QByteArray now = RandomUseFiles::Bytes(check.path);
        // A failure told about this write: the file is still the old one.
        if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && !check.failure_told) {
            const QString text = box->text();
            if (text.contains(MessageText(58)) ||
                text.contains(MessageText(273).section(u'\n', 0, 0))) {
                check.failure_told = true;
                Tally(QStringLiteral("write failures told"));
                if (now != check.before) {
                    Fail(QStringLiteral("a write that failed (\"%1\") changed %2")
                             .arg(text.simplified().left(80), check.path));
                }
            }
        }
        if (now != check.before) {
            const bool whole = check.pdf ? RandomUseFiles::IsWholePdf(now)
                                         : static_cast<bool>(ReadDataFile(check.path));
            if (!whole) {
                Fail(QStringLiteral("%1 is neither the old file nor a whole new one")
                         .arg(check.path));
            } else if (check.pdf && idle) {
                Tally(QStringLiteral("PDFs written"));
            }
        }
        if (idle || !failure_.isEmpty()) {
            replace_check_.reset();
        }
    }
    if (!idle) {
        return;
    }
    // Nothing is being written: no temporary file is left beside a target or in TMPDIR.
    for (const QString& folder : {files_.saves, QFileInfo(files_.large).absolutePath()}) {
        for (const QString& name :
             QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (name.startsWith(u'.') || name.endsWith(QStringLiteral(".part"))) {
                Fail(QStringLiteral("a temporary file is left in %1: %2").arg(folder, name));
            }
        }
    }
    for (const QString& name :
         QDir(temporary_folder_).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        Fail(QStringLiteral("a temporary file is left in TMPDIR: %1").arg(name));
    }
}

void RandomUser::CheckClockWatch() {
    if (!clock_watch_) {
        return;
    }
    ClockWatch& watch = *clock_watch_;
    if (watch.form.isNull() || !watch.form->IsMeasuring()) {
        clock_watch_.reset();
        return;
    }
    if (watch.form->Data().SampleCount() > watch.samples) {
        Tally(QStringLiteral("runs sampling on after a clock set"));
        clock_watch_.reset();
        return;
    }
    const qint64 waited = run_time_.elapsed() - watch.since_ms;
    if (waited > watch.bound_ms) {
        Fail(QStringLiteral("the real-time run \"%1\" took no sample for %2 s after the computer's "
                            "clock was %3")
                 .arg(watch.form->Caption())
                 .arg(waited / 1000)
                 .arg(watch.what));
    }
}

void RandomUser::CheckAfterStep() {
    RefreshTracked();
    // A save chosen in an earlier step and not taken (cancelled, failed) is no longer pending.
    last_save_path_.clear();
    CheckOutputs();
    CheckClockWatch();
    std::vector<ChainResult> ended;
    ended.swap(ended_chains_);
    for (const ChainResult& result : ended) {
        Tally(QStringLiteral("operations ended"));
        CheckChainEnd(result);
    }
    if (step_ % 10 == 0) {
        CheckJournals();
    }
    ApplicationStatus& status = desktop_->Status();
    // Nothing in the way: the main window takes input.
    if (QApplication::activeModalWidget() == nullptr &&
        QApplication::activePopupWidget() == nullptr && !status.ProgressShown() &&
        !desktop_->Main().isEnabled()) {
        Fail(QStringLiteral("the main window takes no input, though nothing is in its way"));
    }
    // A download's progress display lives only as long as its chain: one left over keeps the
    // main window's files waiting for good.
    if (status.ProgressShown() && status.ProgressKind() == 0 && !status.Chain().ChainRunning() &&
        !status.Engine().IsRunning()) {
        Fail(QStringLiteral("a download's progress display is up with no operation under way"));
    }
    // No logger: the panel says so once the operation in flight has ended.
    if (status.Presence().GetConnectionState() == 0 && !status.Chain().ChainRunning()) {
        auto* picture =
            desktop_->Panel()->findChild<QWidget*>(QStringLiteral("PindleStatusPicture"));
        if (picture != nullptr && !picture->accessibleDescription().contains(MessageText(116)) &&
            !picture->accessibleDescription().contains(QStringLiteral("未接続"))) {
            Fail(QStringLiteral("no logger, but the panel shows \"%1\"")
                     .arg(picture->accessibleDescription().replace(u'\n', u'/')));
        }
    }
}
