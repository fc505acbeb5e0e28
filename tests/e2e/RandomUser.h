// RandomUser: one seeded random-use run. It owns the simulator, the desktop (made again after
// each accepted close, as a restarted program), the generator of choices and the checks.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "RandomUse.h"
#include "RandomUseDesktop.h"
#include "RandomUseWorld.h"
#include "app/ChainResult.h"
#include "dataview/DataForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"
#include "support/FileSizeLimit.h"

class QAbstractButton;
class QMessageBox;
class QFileDialog;

class RandomUser final : public QObject {
  public:
    explicit RandomUser(const RandomUseOptions& options);
    ~RandomUser() override;
    RandomUseResult Run();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One thing to do, with how often it is picked among those possible now.
    struct Choice {
        QString what;
        int weight = 1;
        std::function<void()> act;
    };

    // A data window as last seen, kept after the window has gone.
    struct Tracked {
        QPointer<DataForm> form;
        int id = 0;
        QString caption;
        bool saved = true;
        std::size_t samples = 0;
        int type = 0;
        // The user answered No to its save question since it was last asked.
        bool let_go = false;
        // The logger was told these samples were taken.
        bool marked = false;
        // Real-time dates checked so far.
        std::size_t dates_checked = 0;
    };

    // --- the run (RandomUse.cpp) ---
    void StartDesktop();
    void Tick();
    void Step();
    void WindDown();
    // Answers the modal box or dialog that shows (No, else OK) or cancels it; false when none.
    bool DismissModal();
    void Fail(const QString& what);
    void Note(const QString& what) { log_ << QStringLiteral("#%1 %2").arg(step_).arg(what); }
    int Pick(int n);
    template <typename T>
    const T& PickOf(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
    }
    void Tally(const QString& what) { ++tallies_[what]; }

    // --- the choices (RandomUseActions.cpp) ---
    std::vector<Choice> Choices();
    void AddWidgetChoices(QWidget* root, std::vector<Choice>& choices);
    void AddMessageBoxChoices(QMessageBox* box, std::vector<Choice>& choices);
    void AddFileDialogChoices(QFileDialog* dialog, std::vector<Choice>& choices);
    void AddMainWindowChoices(std::vector<Choice>& choices);
    void AddLoggerChoices(std::vector<Choice>& choices);
    // The computer's clock set back and forth, and programs reading the FIFOs.
    void AddComputerChoices(std::vector<Choice>& choices);
    // Something that may keep a real-time run from its samples for a while (the logger
    // unplugged, a fault): a clock step's wait for the next sample starts over.
    void LoggerDisturbed() { clock_watch_.reset(); }
    // After the clock was set: a run that measures is watched for its next sample.
    void WatchRunAfterClockSet(const QString& what);
    void AnswerBox(QMessageBox* box, QAbstractButton* button);
    QStringList FileDialogAnswer(QFileDialog& dialog);
    QString SomeText();
    // What a person types into a report field: mostly numbers.
    QString SomeLimitText();
    bool DropFiles(const QStringList& paths);

    // --- the checks (RandomUseChecks.cpp) ---
    void CheckAfterStep();
    void RefreshTracked();
    void Snapshot(Tracked& t);
    void WindowGone(int id);
    void CheckRealTime(Tracked& t);
    void CheckJournals();
    void CheckSaved(Tracked& t, const DataForm& form);
    void CheckChainEnd(const ChainResult& result);
    // The save targets after a step: a FIFO is still one; a file a save, print or report was
    // pointed at is the old one, or a whole new one, and the old one after a failure was told;
    // no temporary file is left once nothing is being written.
    void CheckOutputs();
    // A run whose computer clock was set goes on taking samples.
    void CheckClockWatch();
    void LoggerMarked();
    Tracked* TrackedOf(int id);

    RandomUseOptions options_;
    std::mt19937_64 random_;
    QTemporaryDir dir_;
    QString bus_;
    QString journals_;
    RandomUseFiles files_;
    RandomUseSimulator sim_;
    SettingsStore settings_;
    SettableClock clock_;
    QtSerialPortAdapter real_port_;
    WatchedPort port_{real_port_};
    Ftd2xxSimulated ftdi_;
    std::unique_ptr<RandomUseDesktop> desktop_;

    QTimer tick_;
    QElapsedTimer since_tick_;
    QElapsedTimer run_time_;
    qint64 lag_limit_ms_ = 2000;
    std::atomic<qint64> heartbeat_ms_{0};
    // When the last step was taken: a run that answers but takes no step is stuck too.
    std::atomic<qint64> progress_ms_{0};
    int step_ = 0;
    bool action_pending_ = false;
    bool restart_pending_ = false;
    bool winding_down_ = false;
    bool done_ = false;
    // The wind-down has ended a run that was still measuring (once).
    bool run_end_asked_ = false;
    bool in_tick_ = false;
    qint64 wait_until_ms_ = 0;
    bool wait_for_idle_ = false;
    qint64 idle_wait_began_ms_ = 0;
    QString last_action_;
    QPointer<QWidget> held_;
    QPointer<QWidget> last_modal_;
    QString last_save_path_;
    // The file a save was pointed at, as it was before: afterwards it is that or a whole new one.
    struct ReplaceCheck {
        QString path;
        QByteArray before;
        bool pdf = false;
        // A failure of the write was told: the file must be the old one.
        bool failure_told = false;
    };
    std::optional<ReplaceCheck> replace_check_;
    // Temporary files are made here (TMPDIR) and must be gone when nothing is being written.
    QString temporary_folder_;
    QByteArray old_tmpdir_;
    std::vector<std::unique_ptr<FifoReader>> fifo_readers_;
    // A clock set while a run was measuring: the run must take a sample again within bound_ms.
    struct ClockWatch {
        QPointer<DataForm> form;
        std::size_t samples = 0;
        qint64 since_ms = 0;
        qint64 bound_ms = 0;
        QString what;
    };
    std::optional<ClockWatch> clock_watch_;
    // The clock has been set back during this run: a sample may then be dated before the one
    // before it, as the first of a new segment.
    bool clock_set_back_ = false;
    // A full disk, for as long as it is set (files may grow to 64 KB only).
    std::unique_ptr<FileSizeLimit> full_disk_;
    int restarts_ = 0;

    std::vector<Tracked> tracked_;
    int next_id_ = 1;
    std::vector<ChainResult> ended_chains_;
    // Chains ended so far, and how many had ended at the last downloaded mark: the engine sends
    // a frame again after a bad reply, and a second mark within one chain is the same one.
    int chains_ended_ = 0;
    int last_mark_chain_ = -1;
    QString failure_;
    QStringList log_;
    std::map<QString, int> tallies_;
};
