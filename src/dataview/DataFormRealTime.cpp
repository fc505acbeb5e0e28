// The data window's real-time measurement: starting it, taking each sample into the window, the
// moving view that auto-scroll follows, a change of the computer's clock during the run, and the
// end of the run.
//
// Where the samples live: the data set of the window's model holds the whole run (the list and
// the graphs read it), sized once for 500,000 samples at the first sample. The recorder paces the
// run and keeps the moving window and the running extremes; it is told to keep only the newest
// sample (the one it hands over), so a long run is held in memory once, not twice.
#include <QCheckBox>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "app/Frontend.h"
#include "app/TempModeSetting.h"
#include "common/Format.h"
#include "dataview/DataForm.h"
#include "dataview/DataListView.h"
#include "dataview/DataViewInfoPanel.h"
#include "dataview/RealTimeJournal.h"
#include "dataview/RealTimeRecorder.h"
#include "text/LangageSet.h"

namespace {

// "The computer's clock was changed (%1 → %2) …": the time expected and the time found.
constexpr int kClockChangedText = 311;

}  // namespace

QPushButton* DataForm::RealEndCommand() const {
    return top_panel_->RealEndCommand();
}

QCheckBox* DataForm::RealAutoCheck() const {
    return top_panel_->RealAutoCheck();
}

bool DataForm::IsMeasuring() const {
    return recorder_ != nullptr && recorder_->IsRunning();
}

void DataForm::RealStart(const QString& interval_text) {
    if (IsMeasuring()) {
        return;
    }
    recorder_ = std::make_unique<RealTimeRecorder>(parts_.measuring);
    recorder_->KeepOnlyNewestSample();
    recorder_->JournalTo(journal_path_);
    recorder_->on_sample = [this] { TakeRealSample(); };
    recorder_->on_ended = [this] { FinishRealTime(); };
    recorder_->on_journal_failed = [this](const QString& why) { TellJournalFailure(why); };
    recorder_->on_clock_changed = [this](double expected, double found) {
        // Said from the event loop, as the journal's failure is: the box serves events and the
        // run goes on under it.
        const QString text = MessageText(kClockChangedText)
                                 .arg(FormatDate(expected, u"yyyy/mm/dd hh:nn:ss"),
                                      FormatDate(found, u"yyyy/mm/dd hh:nn:ss"));
        QTimer::singleShot(0, this, [this, text] { parts_.frontend.ShowMessage(text); });
    };

    // The running look. The first sample may come back before RealStart returns.
    top_panel_->ShowRunning();
    GraphPrintOutCommand()->setEnabled(false);

    // The recorder makes itself the application's RealDataForm, so the panel, the device watch
    // and the protocol's error recovery end the run through it.
    recorder_->RealStart(interval_text);
}

void DataForm::RealEnd() {
    if (recorder_ != nullptr) {
        recorder_->RealEnd();  // ends with FinishRealTime
    }
}

void DataForm::TakeRealSample() {
    if (Data().SampleCount() == 0) {
        // The first sample fills the window as any data set does; its type brings the real-time
        // frame and the moving view (BeginRealTimeView).
        AllDataSet(recorder_->Data());
        return;
    }
    // A sample taken in is shown by ShowAppendedSample.
    model_.AppendSample(recorder_->Data());
}

void DataForm::TellJournalFailure(const QString& why) {
    // The message box serves events while it is up, and the run goes on under it: it is shown
    // from the event loop, not from inside the sample path that found the failure. A window
    // gone by then has nothing to say.
    const QString text = RealTimeJournal::WriteFailedText(journal_path_, why, true);
    QTimer::singleShot(0, this, [this, text] { parts_.frontend.ShowMessage(text); });
}

void DataForm::BeginRealTimeView() {
    // Sized for a whole run once, so that appending never moves the columns.
    model_.ReserveForRun(RealTimeRecorder::kMaxSamples);
    top_panel_->ShowRealFrame();
    {
        // Ticked by the window: the ranges are set here, once.
        const QSignalBlocker quiet(RealAutoCheck());
        RealAutoCheck()->setChecked(true);
    }
    SetAutoScrollRanges();
}

void DataForm::ShowAppendedSample() {
    list_view_->Append();
    ApplyAutoScroll();
    top_panel_->RefreshRows();
    top_panel_->update();
}

void DataForm::SetAutoScrollRanges() {
    const bool following = RealAutoCheck()->isChecked();
    model_.SetNavigationEnabled(!following);
    if (!following || recorder_ == nullptr || recorder_->RealState() != 1) {
        return;  // no moving window yet: the fitted view stays
    }
    // Quiet: the layout that follows draws every graph again, and a minimised window none.
    const QSignalBlocker quiet(model_);
    model_.FollowMovingWindow({recorder_->WindowStart(), recorder_->WindowEnd()},
                              recorder_->RunningMaximum(), recorder_->RunningMinimum());
}

void DataForm::ApplyAutoScroll() {
    SetAutoScrollRanges();
    LayOut();  // lays out and redraws the graphs
}

void DataForm::HoldRecoveredJournal(const RealTimeJournal::Claim& journal) {
    recovered_journal_ = journal;
    ShowRunEnded();
}

void DataForm::ReleaseJournal() {
    if (recorder_ != nullptr) {
        recorder_->ReleaseJournal();
    }
    recovered_journal_.Release();
}

void DataForm::FinishRealTime() {
    // The recorder has closed the port, cleared RealDataForm, refreshed the panel and stopped
    // its timer.
    ShowRunEnded();
    if (closing_while_measuring_) {
        // The close request that ended the run asks nothing more.
        real_end_lets_go_ = FileSaveCheck();
        return;
    }
    if (Data().SampleCount() < 1) {
        // Not a sample taken: the window goes without a question.
        unloading_ = true;
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        (frame != nullptr ? frame : this)->close();
        return;
    }
    FileSaveCheck();
}

void DataForm::ShowRunEnded() {
    // The columns give back the room kept for a whole run.
    model_.GiveBackRoom();
    top_panel_->ShowRunEnded();
    ApplyAutoScroll();  // navigation on again
}
