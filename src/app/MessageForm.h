// MessageForm: the progress window. A message above a bar with the percentage done; shown while
// a download or the filling of a data window runs, above the disabled main window. The user
// cannot close it; the program does, when the task ends.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

// RatePicture: the bar, drawn in a scale of 0 (left) to 100 (right) percent.
class RatePicture final : public QWidget {
    Q_OBJECT

  public:
    explicit RatePicture(QWidget* parent = nullptr);
    void SetRate(double rate);
    double Rate() const { return rate_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double rate_ = 0;
};

class MessageForm final : public QWidget {
    Q_OBJECT

  public:
    // owner: the window the progress stands over (the main window); it is centred on it and
    // kept above it, but not made its child, so that disabling the owner leaves it usable.
    explicit MessageForm(QWidget* owner);

    // Shows the window if needed (laid out the first time) and draws the state.
    void Disp_ProgressRatio(double rate, const QString& message, const QString& msg_title);
    void Disp_ProgressRatio_FirstTime();
    // Closing by the program: allowed, and the next display lays the window out afresh.
    void CloseByProgram();

    bool LaidOut() const { return laid_out_; }
    QLabel* MessageLabel() const { return message_label_; }
    RatePicture* Bar() const { return rate_picture_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Places label and bar in a window of this width (pixels) and centres it on the owner.
    void LayOut(int width);

    QPointer<QWidget> owner_;
    QLabel* message_label_;
    RatePicture* rate_picture_;
    bool laid_out_ = false;
    bool closing_by_program_ = false;
};
