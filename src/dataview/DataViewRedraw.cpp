// Redraws coalesced to one per frame, and the repeat of a held button.
#include "dataview/DataViewRedraw.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

namespace {

// The shortest time between two redraws: one frame of a 60 Hz screen.
constexpr qint64 kFrameMs = 16;
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 50;

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

DataViewRedraw::DataViewRedraw(QObject* owner, DrawOne draw_one)
    : draw_one_(std::move(draw_one)), timer_(new QTimer(owner)) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, owner, [this] { DrawPending(); });
}

void DataViewRedraw::Request(std::size_t c) {
    if (c >= pending_.size()) {
        return;
    }
    pending_[c] = true;
    if (timer_->isActive()) {
        return;
    }
    // Never more than one redraw per frame: a burst of requests waits for the next one.
    const qint64 since = NowMs() - last_draw_ms_;
    timer_->start(static_cast<int>(std::clamp<qint64>(kFrameMs - since, 0, kFrameMs)));
}

void DataViewRedraw::Flush() {
    timer_->stop();
    DrawPending();
}

void DataViewRedraw::DrawPending() {
    last_draw_ms_ = NowMs();
    for (std::size_t c = 0; c < pending_.size(); ++c) {
        if (pending_[c]) {
            pending_[c] = false;
            draw_one_(c);
        }
    }
}

DataViewRepeat::DataViewRepeat(QObject* owner) : timer_(new QTimer(owner)) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, owner, [this] {
        if (!held_) {
            return;
        }
        timer_->start(kRepeatIntervalMs);
        action_();
    });
}

void DataViewRepeat::Press(std::function<void()> action) {
    held_ = true;
    action_ = std::move(action);
    action_();
    timer_->start(kRepeatDelayMs);
}

void DataViewRepeat::Release() {
    held_ = false;
    timer_->stop();
}
