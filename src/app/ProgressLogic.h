// ProgressLogic: the progress of a download or of filling a data window from a file. While it
// runs the main window takes no input; every 100 ms it works out the rate and the message and
// announces them, and it announces its end.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

class CommandControl;
class DataFillingWindow;
class Frontend;

class ProgressLogic final : public QObject {
    Q_OBJECT

  public:
    // The progress display's refresh.
    static constexpr int kProgressRefreshMs = 100;

    // Everything passed in must outlive this object.
    ProgressLogic(CommandControl& engine, Frontend& frontend);

    // kind is a ProtocolHost::ProgressKindCode: a download, or a data window filled from a file.
    void StartProgress(std::uint8_t kind);
    void ProgressTick();
    void EndProgress();
    bool ProgressShown() const { return progress_running_; }
    std::uint8_t ProgressKind() const { return progress_kind_; }
    // Ends the progress if it is a download's (whatever cut the download short).
    void EndDownloadProgress();

    // The data window being filled, whose fill the progress shows.
    void SetFillingDataForm(DataFillingWindow* window) { filling_data_form_ = window; }
    DataFillingWindow* FillingDataForm() const { return filling_data_form_; }

  Q_SIGNALS:
    // The progress display changed: percent and its message (the display goes above the main
    // window); and it closed.
    void ProgressChanged(double rate, const QString& message);
    void ProgressClosed();

  private:
    void ShowDownloadProgress();
    void ShowDataSettingProgress();

    CommandControl& engine_;
    Frontend& frontend_;
    DataFillingWindow* filling_data_form_ = nullptr;
    QTimer progress_timer_;
    std::uint8_t progress_kind_ = 0;
    bool progress_running_ = false;
};
