// The data window's two timers: the graphs waiting for their redraw, drawn together at most once
// per frame, and a button held down, whose action repeats.
#pragma once

#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <vector>

class QObject;
class QTimer;

class DataViewRedraw {
  public:
    // draw_one draws graph c now. The timer belongs to owner.
    using DrawOne = std::function<void(std::size_t c)>;
    DataViewRedraw(QObject* owner, DrawOne draw_one);

    // The number of graphs; none waits.
    void SetCount(std::size_t count) { pending_.assign(count, false); }
    // Graph c waits for the next frame. A burst of requests (held buttons, mouse moves,
    // samples) is drawn once.
    void Request(std::size_t c);
    // Draws every waiting graph now.
    void Flush();

  private:
    void DrawPending();

    DrawOne draw_one_;
    std::vector<bool> pending_;
    QTimer* timer_ = nullptr;
    qint64 last_draw_ms_ = -1000;
};

class DataViewRepeat {
  public:
    // The timer belongs to owner.
    explicit DataViewRepeat(QObject* owner);

    // The button is pressed: the action runs now, again after 500 ms and then every 50 ms.
    void Press(std::function<void()> action);
    // The button is released: no more runs.
    void Release();

  private:
    QTimer* timer_ = nullptr;
    bool held_ = false;
    std::function<void()> action_;
};
