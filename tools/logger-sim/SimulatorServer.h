// SimulatorServer: serves LoggerFirmware on a pseudo-terminal, registered on a simulated bus
// folder, with reply pacing, line faults, a running virtual clock and the stdin control channel.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <deque>

#include "FaultPlan.h"
#include "LoggerFirmware.h"
#include "PseudoTerminal.h"
#include "platform/SimulatedBus.h"

struct SimulatorSettings {
    QString bus_folder;
    QString entry_name;      // the bus entry is "<entry_name>.device"
    SimulatedDevice device;  // tty_path is filled in at each plug
    bool pacing = true;      // write replies at the pace of 115200 baud
    double speed = 1.0;      // virtual seconds per real second
};

class SimulatorServer : public QObject {
    Q_OBJECT

  public:
    SimulatorServer(LoggerFirmware& firmware, FaultPlan& faults, SimulatorSettings settings,
                    QObject* parent = nullptr);
    ~SimulatorServer() override;

    // Opens a new pseudo-terminal, registers it on the bus and prints "pty: PATH" (when already
    // plugged, only prints the line again).
    bool Plug(QString* error);
    // Removes the bus entry and closes the pseudo-terminal: the client's port fails.
    void Unplug();
    bool IsPlugged() const { return pty_.IsOpen(); }

    // One control line from standard input. Returns false with a reason for a bad line.
    bool HandleControlLine(const QString& line, QString* error);
    // Feeds standard input (fd 0) to HandleControlLine, line by line.
    void WatchStandardInput();

  private:
    struct PendingReply {
        qint64 ready_ns = 0;
        qint64 started_ns = -1;
        QByteArray bytes;
        qsizetype written = 0;
        bool unplug = false;
    };

    void OnMasterReadable();
    void OnStandardInput();
    void ServeFrame(const QByteArray& frame);
    void PumpOutput();
    void SyncClock();
    QString StateLine() const;

    LoggerFirmware& firmware_;
    FaultPlan& faults_;
    SimulatorSettings settings_;
    PseudoTerminal pty_;
    // Notifiers may go away inside their own signal (an unplug while serving), so they are
    // released with deleteLater.
    QSocketNotifier* read_notifier_ = nullptr;
    QSocketNotifier* write_notifier_ = nullptr;
    QSocketNotifier* stdin_notifier_ = nullptr;
    QByteArray input_;
    QByteArray control_input_;
    std::deque<PendingReply> output_;
    QTimer pump_timer_;
    QTimer clock_timer_;
    QElapsedTimer elapsed_;
    qint64 last_sync_ns_ = 0;
    qint64 frames_ = 0;
};
