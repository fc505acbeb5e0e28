// Answers the message boxes of a test that drives real windows: every 100 ms, a modal box is
// noted and answered with the next queued answer, else "No" (or OK, or closed), so the test goes
// on, or fails on it, instead of waiting in the box's own event loop for a hand.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class BoxAnswerer {
  public:
    BoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            texts_ << box->text();
            QAbstractButton* button = nullptr;
            if (!queued_.isEmpty()) {
                button = box->button(queued_.takeFirst());
            }
            if (button == nullptr) {
                button = box->button(QMessageBox::No);
            }
            if (button == nullptr) {
                button = box->button(QMessageBox::Ok);
            }
            if (button != nullptr) {
                button->click();
            } else {
                box->done(0);
            }
        });
        timer_.start(100);
    }
    ~BoxAnswerer() { timer_.stop(); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // The texts of the boxes answered so far.
    QStringList& Texts() { return texts_; }
    void Stop() { timer_.stop(); }
    // The button that answers the next box (No when the box has no such button).
    void Queue(QMessageBox::StandardButton answer) { queued_ << answer; }

  private:
    QTimer timer_;
    QStringList texts_;
    QList<QMessageBox::StandardButton> queued_;
};
