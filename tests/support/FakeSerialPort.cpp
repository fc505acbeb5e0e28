// Test serial port with a scripted responder.
#include "support/FakeSerialPort.h"

#include <algorithm>

// Every attempt, failed ones too, is counted in open_calls and logged in open_ports before any
// check. port_exists is asked only when it is set. A failed open raises the error flag and leaves
// the port closed.
void FakeSerialPort::Open() {
    ++open_calls;
    open_ports.push_back(com_port_);
    if (fail_open || (port_exists && !port_exists(com_port_))) {
        error_ = true;
        return;
    }
    open_ = true;
}

std::int64_t FakeSerialPort::InputCount() {
    if (!open_) {
        return 0;
    }
    if (fail_reads) {
        error_ = true;
        return 0;
    }
    // The gap makes each chunk take its own poll. With chunk size 4 and 10 pending bytes, the
    // polls read 4, 0, 4, 0, 2.
    if (gap_) {
        gap_ = false;
        return 0;
    }
    if (chunk_size_ > 0) {
        return std::min<qsizetype>(pending_.size(), chunk_size_);
    }
    return pending_.size();
}

// This read ignores the gap and simply takes the next piece. The gap is armed only when chunking
// is on, so unchunked replies never cost an extra poll.
QByteArray FakeSerialPort::ReadAll() {
    if (!open_ || fail_reads) {
        error_ = true;
        return QByteArray();
    }
    const qsizetype n =
        chunk_size_ > 0 ? std::min<qsizetype>(pending_.size(), chunk_size_) : pending_.size();
    QByteArray piece = pending_.left(n);
    pending_.remove(0, n);
    gap_ = chunk_size_ > 0;
    return piece;
}

void FakeSerialPort::Write(const QByteArray& bytes) {
    ++write_calls;
    if (!open_) {
        error_ = true;
        return;
    }
    written += bytes;
    // A frame may be split across several Write calls because partial_frame_ carries over between
    // them. The responder's reply is queued as soon as the CR arrives.
    for (const char c : bytes) {
        partial_frame_ += c;
        if (c == '\r') {
            frames.push_back(partial_frame_);
            frame_ports.push_back(com_port_);
            if (responder_) {
                pending_ += responder_(partial_frame_);
            }
            partial_frame_.clear();
        }
    }
}

void FakeSerialPort::ClearInput() {
    if (!open_) {
        error_ = true;
        return;
    }
    // Only the queued reply is dropped. A frame that was half written stays in partial_frame_.
    pending_.clear();
    gap_ = false;
}
