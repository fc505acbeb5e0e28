// PseudoTerminal: the serial line the simulated logger is reached on. The master side is ours;
// the slave path stands for the logger's COM port.
#pragma once

#include <QByteArray>
#include <QString>

class PseudoTerminal {
  public:
    PseudoTerminal() = default;
    ~PseudoTerminal() { Close(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Opens a new pair in raw mode (no CR translation, no echo). Our own slave descriptor stays
    // open, so a client closing its side never makes the master fail.
    bool Open(QString* error);
    void Close();
    bool IsOpen() const { return master_ >= 0; }

    int MasterFd() const { return master_; }
    QString SlavePath() const { return slave_path_; }

    // Non-blocking; reads what is there (empty when nothing) and reports a hard failure.
    QByteArray ReadAvailable(bool* failed);
    // Non-blocking; returns the bytes written (0 when the line is full), -1 on failure.
    qsizetype Write(const char* data, qsizetype size);

  private:
    int master_ = -1;
    int slave_ = -1;
    QString slave_path_;
};
