// The random-use run: setting up the simulator and the files, the step timer that runs inside
// every modal loop, restarting the desktop after an accepted close, winding down at the end, and
// a watchdog that stops a run whose event loop never comes back.
#include "RandomUse.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "RandomUser.h"
#include "dataview/DataFormRig.h"

namespace {

// The sanitizers make everything several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSlowdown = 5;
#else
constexpr int kSlowdown = 1;
#endif
#else
constexpr int kSlowdown = 1;
#endif

// The run in progress, for the crash handler: a crash prints the seed and the last steps (best
// effort: the program is going down anyway).
const QStringList* crash_log = nullptr;
std::uint64_t crash_seed = 0;

extern "C" void PrintStepsAndDie(int signal_number) {
    std::fprintf(stderr, "random use, seed %llu: signal %d; the last steps:\n",
                 static_cast<unsigned long long>(crash_seed), signal_number);
    if (crash_log != nullptr) {
        for (const QString& line : crash_log->mid(std::max<qsizetype>(0, crash_log->size() - 60))) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
        }
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// How long the run waits for an operation to end before it calls it a hang.
constexpr qint64 kIdleBoundMs = 90000;

}  // namespace

RandomUser::RandomUser(const RandomUseOptions& options)
    : options_(options),
      random_(options.seed),
      bus_(dir_.filePath(QStringLiteral("bus"))),
      journals_(dir_.filePath(QStringLiteral("state"))),
      settings_(dir_.filePath(QStringLiteral("config"))),
      real_port_(PortPaths(bus_)),
      ftdi_(bus_) {
    lag_limit_ms_ = 2000 * kSlowdown;
    if (const QByteArray limit = qgetenv("VARNEL_RANDOM_LAG_MS"); !limit.isEmpty()) {
        lag_limit_ms_ = limit.toLongLong();
    }
    files_ = RandomUseFiles::Make(dir_.path(), [](int samples) {
        return Downloaded(static_cast<std::size_t>(samples), QStringLiteral("0042"));
    });
    port_.on_mark = [this] { LoggerMarked(); };
    for (const QString& fifo : files_.fifos) {
        fifo_readers_.push_back(std::make_unique<FifoReader>(fifo));
    }
    // The print's scratch files go to a folder of the run's own, where a file left over shows.
    temporary_folder_ = dir_.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary_folder_);
    old_tmpdir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary_folder_));
}

RandomUser::~RandomUser() {
    tick_.stop();
    full_disk_.reset();
    fifo_readers_.clear();
    if (old_tmpdir_.isEmpty()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", old_tmpdir_);
    }
    desktop_.reset();
    SetDataFileFlowUser({});
}

void RandomUser::StartDesktop() {
    desktop_ = std::make_unique<RandomUseDesktop>(settings_, clock_, port_, ftdi_, journals_);
    connect(&desktop_->Main(), &MainForm::Closed, this, [this] {
        Note(QStringLiteral("the main window closed: the program ends"));
        restart_pending_ = true;
    });
    connect(&desktop_->Status().Chain(), &OperationChain::OperationChainEnded, this,
            [this](const ChainResult& result) {
                ended_chains_.push_back(result);
                ++chains_ended_;
            });
    const int recovered = desktop_->Start();
    if (restarts_ > 0 && recovered > 0) {
        Fail(QStringLiteral("%1 real-time run(s) came back from journals after a clean close")
                 .arg(recovered));
    }
}

RandomUseResult RandomUser::Run() {
    RandomUseResult result;
    run_time_.start();
    if (!sim_.Start(options_.simulator, bus_,
                    {"--no-pacing", "--preload", "2500", "--preload-interval", "10s",
                     "--preload-running"})) {
        result.ok = false;
        result.failure = QStringLiteral("the simulator did not start");
        return result;
    }
    // SIGPIPE as the program's main sets it: ignored, so that a write into a FIFO whose reader
    // has gone fails with EPIPE and is told.
    std::signal(SIGPIPE, SIG_IGN);
    DataFileFlowUser user;
    user.run_file_dialog = [this](QFileDialog& dialog) { return FileDialogAnswer(dialog); };
    user.ask_yes_no = [this](QWidget*, const QString& text) {
        const bool yes = Pick(2) == 0;
        Note(QStringLiteral("  asked \"%1\": %2").arg(text, yes ? "Yes" : "No"));
        return yes;
    };
    user.show_message = [this](QWidget*, const QString& text) {
        Note(QStringLiteral("  told \"%1\"").arg(text));
    };
    SetDataFileFlowUser(std::move(user));
    StartDesktop();

    // A watchdog thread: an event loop that stops answering for good ends the run with its steps.
    std::atomic<bool> watching{true};
    heartbeat_ms_ = run_time_.elapsed();
    progress_ms_ = run_time_.elapsed();
    std::thread watchdog([this, &watching] {
        const qint64 bound = 120000LL * kSlowdown;
        while (watching) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const qint64 now = run_time_.elapsed();
            const bool stuck = now - heartbeat_ms_ > bound || now - progress_ms_ > bound;
            if (watching && stuck) {
                std::fprintf(stderr,
                             "random use, seed %llu: no step for %lld s (the event loop %s)\n",
                             static_cast<unsigned long long>(options_.seed), bound / 1000,
                             now - heartbeat_ms_ > bound ? "did not answer" : "answered");
                for (const QString& line : log_.mid(std::max<qsizetype>(0, log_.size() - 200))) {
                    std::fprintf(stderr, "%s\n", qPrintable(line));
                }
                std::abort();
            }
        }
    });

    crash_log = &log_;
    crash_seed = options_.seed;
    std::signal(SIGSEGV, PrintStepsAndDie);
    std::signal(SIGBUS, PrintStepsAndDie);
    // The C library's abort on a damaged heap ("munmap_chunk(): invalid pointer") too.
    std::signal(SIGABRT, PrintStepsAndDie);
    connect(&tick_, &QTimer::timeout, this, &RandomUser::Tick);
    since_tick_.start();
    tick_.start(5);
    while (!done_) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (restart_pending_ && !done_) {
            // Here, at the top of the event loop, nothing of the old desktop is on the stack.
            restart_pending_ = false;
            ++restarts_;
            Tally(QStringLiteral("restarts"));
            desktop_.reset();
            RefreshTracked();
            if (failure_.isEmpty()) {
                StartDesktop();
            }
        }
    }
    tick_.stop();
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGBUS, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);
    crash_log = nullptr;
    watching = false;
    watchdog.join();

    result.ok = failure_.isEmpty();
    result.failure = failure_;
    result.steps_done = step_;
    result.seconds = static_cast<double>(run_time_.elapsed()) / 1000;
    result.steps = log_;
    for (const auto& reader : fifo_readers_) {
        tallies_[QStringLiteral("KB read from FIFOs")] += static_cast<int>(reader->Bytes() / 1024);
    }
    for (const auto& [what, count] : tallies_) {
        result.tallies << QStringLiteral("%1: %2").arg(what).arg(count);
    }
    return result;
}

void RandomUser::Tick() {
    if (in_tick_) {
        return;
    }
    in_tick_ = true;
    const qint64 gap = since_tick_.restart();
    heartbeat_ms_ = run_time_.elapsed();
    if (gap > lag_limit_ms_ && step_ > 0 && failure_.isEmpty()) {
        Fail(QStringLiteral("the event loop did not answer for %1 ms (after: %2)")
                 .arg(gap)
                 .arg(last_action_));
    }
    if (!failure_.isEmpty() || winding_down_) {
        WindDown();
    } else if (restart_pending_) {
        // The program is ending: a box still up (a failure told while the close went through)
        // is answered, as its user would, before the program is started again.
        DismissModal();
    } else if (!action_pending_) {
        Step();
    }
    in_tick_ = false;
}

void RandomUser::Step() {
    const qint64 now = run_time_.elapsed();
    if (now < wait_until_ms_) {
        return;
    }
    if (wait_for_idle_) {
        ApplicationStatus& status = desktop_->Status();
        const bool busy = status.Chain().ChainRunning() || status.ProgressShown();
        if (busy && QApplication::activeModalWidget() == nullptr) {
            if (now - idle_wait_began_ms_ > kIdleBoundMs * kSlowdown) {
                QWidget* top = QApplication::activeWindow();
                Fail(QStringLiteral("an operation did not end within %1 s (chain %2, engine %3, "
                                    "progress %4 of kind %5, active window %6)")
                         .arg(kIdleBoundMs / 1000)
                         .arg(status.Chain().ChainRunning())
                         .arg(status.Engine().IsRunning())
                         .arg(status.ProgressShown())
                         .arg(status.ProgressKind())
                         .arg(top != nullptr ? QString::fromLatin1(top->metaObject()->className())
                                             : QStringLiteral("none")));
                // For a backtrace under a debugger: where the operation waits.
                if (qEnvironmentVariableIsSet("VARNEL_RANDOM_ABORT_ON_HANG")) {
                    for (const QString& line :
                         log_.mid(std::max<qsizetype>(0, log_.size() - 300))) {
                        std::fprintf(stderr, "%s\n", qPrintable(line));
                    }
                    std::abort();
                }
            }
            return;
        }
        wait_for_idle_ = false;
    }
    CheckAfterStep();
    if (!failure_.isEmpty()) {
        return;
    }
    if (step_ >= options_.steps) {
        winding_down_ = true;
        return;
    }
    ++step_;
    progress_ms_ = now;
    // A button held down since the last step is let go first.
    std::vector<Choice> choices;
    if (!held_.isNull()) {
        QPointer<QWidget> held = held_;
        held_.clear();
        choices.push_back({QStringLiteral("release ") + held->accessibleName(), 1, [held] {
                               if (!held.isNull()) {
                                   QTest::mouseRelease(held, Qt::LeftButton, {},
                                                       held->rect().center());
                               }
                           }});
    } else {
        choices = Choices();
    }
    int total = 0;
    for (const Choice& c : choices) {
        total += c.weight;
    }
    int at = Pick(total);
    const Choice* chosen = &choices.front();
    for (const Choice& c : choices) {
        if (at < c.weight) {
            chosen = &c;
            break;
        }
        at -= c.weight;
    }
    Note(chosen->what);
    if (options_.verbose) {
        const ApplicationStatus& status = desktop_->Status();
        std::fprintf(stderr, "%s   [logger %d, chain %d, panel %s]\n", qPrintable(log_.back()),
                     status.Presence().GetConnectionState(), status.Chain().ChainRunning() ? 1 : 0,
                     !desktop_->Panel()->isVisible()  ? "hidden"
                     : desktop_->Panel()->isEnabled() ? "usable"
                                                      : "disabled");
    }
    last_action_ = log_.back();
    Tally(chosen->what.section(u' ', 0, 0));
    // The action runs from the event loop, not from this tick: one that opens a modal dialog
    // returns only when the dialog closes, and the steps go on inside its loop meanwhile.
    action_pending_ = true;
    // A person takes a moment between two actions: the next comes no sooner than 30 ms later, by
    // when a closed box or dialog has left its event loop (a wait of the logger's exchange
    // inside it keeps that gap open longer, and then the next action may land in it).
    wait_until_ms_ = std::max(wait_until_ms_, now + 30);
    QTimer::singleShot(0, this, [this, act = chosen->act] {
        action_pending_ = false;
        act();
    });
}

bool RandomUser::DismissModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return false;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* button = box->button(QMessageBox::No);
        if (button == nullptr) {
            button = box->button(QMessageBox::Ok);
        }
        if (button == nullptr && !box->buttons().isEmpty()) {
            button = box->buttons().front();
        }
        if (button != nullptr) {
            Note(QStringLiteral("dismiss \"%1\" with %2").arg(box->text(), button->text()));
            // No to a save question lets its window's data go.
            AnswerBox(box, button);
        }
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
    return true;
}

void RandomUser::WindDown() {
    full_disk_.reset();
    if (!held_.isNull()) {
        QPointer<QWidget> held = held_;
        held_.clear();
        // Let go from the event loop: the button may open a modal dialog.
        QTimer::singleShot(0, this, [held] {
            if (!held.isNull()) {
                QTest::mouseRelease(held, Qt::LeftButton, {}, held->rect().center());
            }
        });
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (DismissModal()) {
        return;
    }
    ApplicationStatus& status = desktop_->Status();
    if (failure_.isEmpty() && (status.Chain().ChainRunning() || status.ProgressShown())) {
        return;
    }
    if (failure_.isEmpty() && status.RealDataForm() != nullptr && !run_end_asked_) {
        run_end_asked_ = true;
        // A run still measuring ends here, from the event loop, so that its save question is
        // answered like any other on the next ticks instead of coming up on the way out.
        QTimer::singleShot(0, this, [this] {
            if (desktop_ != nullptr) {
                if (RealTimeWindow* running = desktop_->Status().RealDataForm()) {
                    running->RealEnd();
                }
            }
        });
        return;
    }
    done_ = true;
}

void RandomUser::Fail(const QString& what) {
    if (failure_.isEmpty()) {
        failure_ = QStringLiteral("step %1: %2").arg(step_).arg(what);
        Note(QStringLiteral("FAILED: ") + what);
    }
}

int RandomUser::Pick(int n) {
    if (n <= 1) {
        return 0;
    }
    return static_cast<int>(random_() % static_cast<std::uint64_t>(n));
}

RandomUseResult RunRandomUse(const RandomUseOptions& options) {
    RandomUser user(options);
    return user.Run();
}
