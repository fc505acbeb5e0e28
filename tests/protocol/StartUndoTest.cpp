// A start or a reservation that fails part way leaves the logger stopped (or says it could not
// stop it), never recording with part of the settings under a "failed" message: one row per frame
// of the chain that the logger rejects or whose reply is lost.
#include "ProtocolRig.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;
using RunState = LoggerFirmware::RunState;

constexpr int kStartUndone = 275;
constexpr int kStartNotUndone = 276;

class StartUndoTest : public ProtocolRig {
  protected:
    HardStatus Settings() {
        HardStatus s = Published();
        s[F::RecognitionName] = FieldValue::Text("0042");
        s[F::RecordModeSetting] = FieldValue::Integer(14);
        s[F::IntervalValue] = FieldValue::Integer(10);
        s[F::IntervalUnit] = FieldValue::Integer(0);
        s[F::UpperAlarmSwitch] = FieldValue::Integer(kAlarmOn);
        s[F::UpperAlarmC] = FieldValue::Real(30.0);
        s[F::LowerAlarmSwitch] = FieldValue::Integer(kAlarmOn);
        s[F::LowerAlarmC] = FieldValue::Real(10.0);
        s[F::ReservedStart] = FieldValue::DateTime(DayNumberFromParts(2019, 1, 12, 8, 30, 0));
        return s;
    }
};

// What the logger does with a frame: answers as ever, rejects it ("ERR", not acting), loses it
// (neither acts nor answers), or acts and its reply is lost.
enum class Line { Answer, Reject, Lose, ActAndLoseReply };

struct Row {
    const char* name;
    std::uint16_t op;
    const char* code;  // the frame the fault hits
    Line line;
    const char* stop_line_code;  // a second fault, on the stop that undoes the start
    bool begun;                  // the logger records (or is reserved) at the end
    bool stop_sent;              // "17" went out after the failure
    QString text;                // how the chain ended; empty: it succeeded
};

TEST_F(StartUndoTest, AFailedStartLeavesTheLoggerStoppedOrSaysItCouldNot) {
    const QString error = MessageText(MessageId::CommunicationError);
    const QString undone = MessageText(kStartUndone);
    const QString not_undone = MessageText(kStartNotUndone);
    const QString timeout = CommandControl::kTimeOut;
    const auto lines = [](const QStringList& l) { return l.join(QStringLiteral("\r\n")); };
    const Row rows[] = {
        {"nothing goes wrong", kStartRecording, "", Line::Answer, "", true, false, {}},
        // Rejected before the start: the logger would record with its old identification
        // number, mode, clock or alarm.
        {"identification number rejected", kStartRecording, "46", Line::Reject, "", false, true,
         lines({error, undone})},
        {"record mode rejected", kStartRecording, "43", Line::Reject, "", false, true,
         lines({error, undone})},
        {"clock rejected", kStartRecording, "01", Line::Reject, "", false, true,
         lines({error, undone})},
        {"upper alarm rejected", kStartRecording, "18", Line::Reject, "", false, true,
         lines({error, undone})},
        {"lower alarm rejected", kStartRecording, "19", Line::Reject, "", false, true,
         lines({error, undone})},
        {"the start itself rejected", kStartRecording, "11", Line::Reject, "", false, true,
         lines({error, undone})},
        // The start went through with every setting; what read it back failed.
        {"state read rejected", kStartRecording, "42", Line::Reject, "", false, true,
         lines({error, undone})},
        {"start time read rejected", kStartRecording, "13", Line::Reject, "", false, true,
         lines({error, undone})},
        {"the start's reply lost", kStartRecording, "11", Line::ActAndLoseReply, "", false, true,
         lines({timeout, undone})},
        {"a reply lost after the start", kStartRecording, "42", Line::Lose, "", false, true,
         lines({timeout, undone})},
        // Nothing was begun: the failure is told as it was, without a stop.
        {"a frame lost before the start", kStartRecording, "18", Line::Lose, "", false, false,
         timeout},
        {"reservation: upper alarm rejected", kReserveRecording, "18", Line::Reject, "", false,
         true, lines({error, undone})},
        {"reservation: a read after it lost", kReserveRecording, "47", Line::Lose, "", false, true,
         lines({timeout, undone})},
        // The stop is lost too: the logger may record with part of the settings, and the user
        // is told so.
        {"the stop lost as well", kStartRecording, "18", Line::Reject, "17", true, true,
         lines({error, timeout, not_undone})},
    };
    ConnectLogger();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row begins with a stopped logger, read.
        firmware.HandleFrame("17 \r");
        Request(kReadInformation);
        ASSERT_EQ(firmware.State(), RunState::Stopped);
        ASSERT_FALSE(firmware.IsReserved());
        status.Record().SetRecordSettings(Settings());
        before_reply = [this, &row](const QByteArray& frame) -> QByteArray {
            const bool stop = *row.stop_line_code != '\0' && frame.startsWith(row.stop_line_code);
            if (stop) {
                return QByteArray("");
            }
            if (*row.code == '\0' || !frame.startsWith(row.code)) {
                return QByteArray();
            }
            switch (row.line) {
                case Line::Reject:
                    return QByteArray("ERR\r");
                case Line::Lose:
                    return QByteArray("");
                case Line::ActAndLoseReply:
                    firmware.HandleFrame(frame);
                    return QByteArray("");
                case Line::Answer:
                    break;
            }
            return QByteArray();
        };
        chains.clear();
        const std::size_t mark = port.frames.size();
        Request(row.op);
        before_reply = nullptr;

        ASSERT_EQ(chains.size(), 1u);
        const bool begun = firmware.State() == RunState::Recording || firmware.IsReserved();
        EXPECT_EQ(begun, row.begun);
        EXPECT_EQ(FramesSince(mark).contains(QStringLiteral("17 \r")), row.stop_sent);
        EXPECT_EQ(chains.front().Failed(), !row.text.isEmpty());
        EXPECT_EQ(chains.front().text.toStdString(), row.text.toStdString());
        // The panel shows what the logger does now, read after the stop.
        if (row.stop_sent && !row.begun) {
            EXPECT_TRUE(Holds(Published()[F::OperationState], kStopped));
        }
    }
}

}  // namespace
