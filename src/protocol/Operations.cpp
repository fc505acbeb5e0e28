// The numbered operations: what each sends, and what each result handler does with the replies.
#include "convert/SorelCorrectionModule.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/ProtocolHost.h"
#include "text/LangageSet.h"

// Every operation first resets the command list for op, before any frame is added.
void CommandZRK02001::RunOperation(std::uint16_t op) {
    ResetCommandList(op);
    // Real-time operations never call Port_Close.
    if (op == kRealTimeFirst || op == kRealTimeNext) {
        // The port stays open, with the settings applied last, from one measurement to the next.
        AddMeasureFrames();
        host_.Engine().ComStart(output_comm_);
        return;
    }
    // Connecting sends nothing itself. It ends by requesting kIdentify through the host's gate.
    if (op == kConnect) {
        Connect();
        return;
    }
    // Every other operation starts from a closed port, even one that ends up matching no
    // operation.
    host_.Engine().Port_Close();
    // The recording builder is tried first. Only if it declines op does the other builder get it.
    if (!BuildRecordingOperation(op, host_.GetRecordSettings()) && !BuildOtherOperation(op)) {
        // No such operation: nothing is sent, so nothing would enable the panel again.
        host_.EnablePanel(true);
    }
}

// The settings frames come from the host's record settings, not from the record last read. Each
// setting operation ends with AddReadList, so its result handler parses a fresh information read.
bool CommandZRK02001::BuildRecordingOperation(std::uint16_t op, const HardStatus& settings) {
    switch (op) {
        case kStartRecording:
            AddNameFrame(settings);
            AddModeFrame(settings);
            AddClockFrame();
            AddAlarmFrames(settings);
            AddIntervalFrame(settings);
            AddCommand(QStringLiteral("42"));
            AddCommand(QStringLiteral("13"));
            // Identification sets last_firmware_number_, and Connect resets it to 0. Before a
            // successful identification, or with firmware "v0.00", code 1D is neither sent nor
            // read.
            if (last_firmware_number_ > 0.01) {
                AddCommand(QStringLiteral("1D"));
            }
            // Starting sends its own list. Its result goes through StartRecordingResult, which
            // rebuilds the record from the settings before parsing.
            SendList();
            return true;
        case kReserveRecording:
            AddNameFrame(settings);
            AddModeFrame(settings);
            AddClockFrame();
            AddAlarmFrames(settings);
            // Reserving adds the reservation frames in place of the interval and start commands.
            AddReservationFrames(settings);
            AddReadList();
            return true;
        case kSetClock:
            AddClockFrame();
            AddReadList();
            return true;
        case kSetRecognitionName:
            AddNameFrame(settings);
            AddReadList();
            return true;
        case kSetRecordMode:
            AddModeFrame(settings);
            AddReadList();
            return true;
        case kSetIntervalOnly:
            AddActiveIntervalFrame(settings);
            AddReadList();
            return true;
        default:
            return false;
    }
}

// Returns false for an op it does not know, so RunOperation can enable the panel.
bool CommandZRK02001::BuildOtherOperation(std::uint16_t op) {
    switch (op) {
        case kIdentify:
            AddCommand(QStringLiteral("00"));
            SendList();
            return true;
        case kReadInformation:
            AddReadList();
            return true;
        // The three stop-like operations send the same frames. Only their result handlers differ.
        case kStopAndDownload:
        case kStopRecording:
        case kUndoStart:
            AddCommand(QStringLiteral("17"));
            AddReadList();
            return true;
        // AddBlockRequests fills the list with the block requests that DownloadResult later
        // assembles.
        case kDownload:
            AddBlockRequests();
            SendList();
            // The first request waits before it is sent, and the logger may go meanwhile: a run
            // already ended and dropped has nothing left to show progress for.
            if (host_.Engine().IsRunning()) {
                host_.StartProgress(ProtocolHost::kDownloadProgress);
            }
            return true;
        // The request carries "01" as data. MarkDownloadedResult treats a reply containing "48" as
        // success.
        case kMarkDownloaded:
            AddFrame(QStringLiteral("48"), BuildFrame(QStringLiteral("48"), QStringLiteral("01")));
            SendList();
            return true;
        default:
            return false;
    }
}

// Runs before any identification, so last_firmware_number_ is zeroed here: no start command built
// in between adds the 1D code.
void CommandZRK02001::Connect() {
    host_.Engine().Port_Close();
    last_firmware_number_ = 0;
    // A new logger: nothing of the last one's correction may carry over.
    correction_.Reset();
    host_.PulseAdapterLines();
    const std::int32_t port = host_.ConnectedComPort();
    // Ports above 16 are refused.
    if (port > 16) {
        ShowMessage(MessageId::PortOutOfRange);
        // No run starts, so nothing else would enable the panel again.
        host_.EnablePanel(true);
        return;
    }
    // logger_port_ serves as the count of identify attempts that IdentifyResult counts down. Port
    // 0 becomes 16.
    logger_port_ = port == 0 ? 16 : port;
    host_.RequestOperation(kIdentify);
}

// Any reply parsed as identification continues the chain with the information read.
void CommandZRK02001::IdentifyResult(const ReplyList& replies) {
    host_.Engine().Port_Close();
    // An empty reply list is parsed as an empty reply, which ParseIdentification rejects.
    if (ParseReply(QStringLiteral("00"), replies.empty() ? QString() : replies.front())) {
        host_.RequestOperation(kReadInformation);
        return;
    }
    // With logger_port_ at 3, the identify request runs at 3, 2 and 1, three attempts in all,
    // before the question is asked.
    --logger_port_;
    if (logger_port_ > 0) {
        host_.RequestOperation(kIdentify);
        return;
    }
    // A Yes starts over from kConnect, which resets the attempt count from the port number again.
    if (host_.AskYesNo(MessageText(MessageId::CannotCommunicate) + QStringLiteral("\r\n") +
                       MessageText(MessageId::RetryQuestion))) {
        host_.RequestOperation(kConnect);
        return;
    }
    // No retry: the chain ends without having reached the logger.
    host_.NoteFailure(MessageId::CannotCommunicate);
}

// Replies are matched to command_codes_ by position. A code past the end of replies is parsed as
// an empty reply.
void CommandZRK02001::ParseInformationRead(const ReplyList& replies) {
    host_.Engine().Port_Close();
    // The parse results are ignored. A parser that fails just leaves its fields as they were.
    auto parse_all = [&] {
        for (qsizetype i = 0; i < command_codes_.size(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            ParseReply(command_codes_[i], k < replies.size() ? replies[k] : QString());
        }
    };
    // Correction values first, so that the alarm limits of this read use this read's line. Only
    // a complete set of four from this read replaces the line.
    read_correction_seen_.fill(false);
    // In the first pass the correction codes fill read_correction_. Alarms parsed in it use the
    // old line, but the second pass overwrites them.
    parse_all();
    if (std::all_of(read_correction_seen_.begin(), read_correction_seen_.end(),
                    [](bool seen) { return seen; })) {
        correction_.SetReadValues(read_correction_);
    }
    // Every code is parsed again, so values that depend on the correction line use the line just
    // set.
    parse_all();
    // A loop count above 0 replaces the count from the memory position with kMemorySamples.
    if (hard_status_[HardStatusField::LoopCount].ToInteger() > 0) {
        hard_status_[HardStatusField::RecordCount] = FieldValue::Integer(kMemorySamples);
    }
    // The time stamps are prepared from the fully parsed record, before a copy is published.
    PrepareTimeStamps();
    host_.SetHardStatus(hard_status_);
}

// Dispatches on current_operation_. An operation not listed has its replies dropped here.
void CommandZRK02001::RunResultHandler(const ReplyList& replies) {
    switch (current_operation_) {
        case kReadInformation:
        case kReserveRecording:
        case kStopRecording:
            ParseInformationRead(replies);
            break;
        case kStartRecording:
            StartRecordingResult(replies);
            break;
        case kStopAndDownload:
            StopAndDownloadResult(replies);
            break;
        case kDownload:
            DownloadResult(replies);
            break;
        case kSetClock:
        case kSetRecognitionName:
        case kSetRecordMode:
        case kSetIntervalOnly:
            SettingResult(replies);
            break;
        case kRealTimeFirst:
        case kRealTimeNext:
            RealTimeResult(replies);
            break;
        case kMarkDownloaded:
            MarkDownloadedResult(replies);
            break;
        case kUndoStart:
            UndoStartResult(replies);
            break;
        default:
            break;
    }
}

// The port is closed again here, although ParseInformationRead also closes it.
void CommandZRK02001::StartRecordingResult(const ReplyList& replies) {
    host_.Engine().Port_Close();
    // The record starts from the settings just sent. Any field that the replies parse overwrites
    // it.
    hard_status_ = host_.GetRecordSettings();
    hard_status_[HardStatusField::RecordCount] = FieldValue::Integer(0);
    hard_status_[HardStatusField::WritePosition] = FieldValue::Integer(0);
    hard_status_[HardStatusField::LoopCount] = FieldValue::Integer(0);
    // 15 is the same value that code 49 stores for a zero flag.
    hard_status_[HardStatusField::DownloadState] = FieldValue::Integer(15);
    ParseInformationRead(replies);
}

// The port is not closed here. ParseInformationRead closes it first.
void CommandZRK02001::StopAndDownloadResult(const ReplyList& replies) {
    ParseInformationRead(replies);
    // Samples are counted from the record just parsed, so a loop count above 0 makes this
    // kMemorySamples.
    const std::int64_t count = CountOf(hard_status_[HardStatusField::RecordCount]);
    if (count <= 0) {
        ShowMessage(MessageId::NoDownloadData);
        return;
    }
    // Without a start time or an interval the samples cannot be dated: downloading them would
    // date every sample 1899-12-30 and mark the logger downloaded.
    if (hard_status_[HardStatusField::RecordStart].IsEmpty() ||
        !hard_status_[HardStatusField::ActiveIntervalValue].IsNumber()) {
        ShowMessage(MessageId::DownloadFailed);
        return;
    }
    host_.RequestOperation(kDownload);
}

// On success the progress display is left running. Only the failure path ends it here.
void CommandZRK02001::DownloadResult(const ReplyList& replies) {
    host_.Engine().Port_Close();
    if (AssembleDownload(replies)) {
        HandOverDownload();
        // With leave_download_mark_ set, the logger is not told it was downloaded, and
        // DownloadState keeps its read value.
        if (!leave_download_mark_) {
            host_.RequestOperation(kMarkDownloaded);
        }
        return;
    }
    // Progress ends before the message, so the failure text is not shown under a running display.
    host_.EndProgress();
    ShowMessage(MessageId::DownloadFailed);
}

// The done message is shown before the record is parsed and published.
void CommandZRK02001::SettingResult(const ReplyList& replies) {
    host_.Engine().Port_Close();
    ShowMessage(MessageId::SettingDone);
    ParseInformationRead(replies);
}

// Any other reply leaves DownloadState and the published record unchanged.
void CommandZRK02001::MarkDownloadedResult(const ReplyList& replies) {
    host_.Engine().Port_Close();
    // 16 is the value that code 49 stores for a nonzero flag.
    if (!replies.empty() && replies.front().contains(QStringLiteral("48"))) {
        hard_status_[HardStatusField::DownloadState] = FieldValue::Integer(16);
        host_.SetHardStatus(hard_status_);
    }
}
