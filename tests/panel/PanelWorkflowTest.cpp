// The panel's workflow: what each logger state allows, the start sequence and the setup
// sequence, through the application state with a stand-in protocol that notes each request.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/ApplicationStatus.h"
#include "common/DayNumber.h"
#include "panel/PanelWorkflow.h"
#include "panel/RecordSetupRules.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "protocol/LoggerOperation.h"
#include "protocol/LoggerProtocol.h"
#include "support/CoreRig.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"
#include "text/LangageSet.h"

namespace {

using F = HardStatusField;

HardStatus Record(int operation, int reservation = 0) {
    HardStatus r;
    r[F::OperationState] = FieldValue::Integer(operation);
    if (reservation != 0) {
        r[F::ReservationState] = FieldValue::Integer(reservation);
    }
    r[F::FirmwareNumber] = FieldValue::Real(0.02);
    return r;
}

// Builds the smallest hard status the rules read. It has the operation state and a firmware number
// of 0.02, which is above the interval threshold tested below. The reservation state is added only
// when a nonzero reservation is given, so a zero leaves the field absent rather than set to zero.
TEST(PanelRules, ViewForEachState) {
    // Each case pairs the connection and real-time flags and a record with the status word and the
    // two group states that ViewFor should derive from them.
    struct Case {
        const char* name;
        bool connected;
        bool real_time;
        HardStatus record;
        PanelView::Word word;
        LogGroupState log;
        RealGroupState real;
    };
    const Case cases[] = {
        {"no logger", false, false, Record(kStopped), PanelView::Word::NotConnected,
         LogGroupState::Disabled, RealGroupState::Disabled},
        {"real time runs", true, true, Record(kStopped), PanelView::Word::RealTimeRunning,
         LogGroupState::Disabled, RealGroupState::Running},
        {"reserved", true, false, Record(kStopped, kReserved), PanelView::Word::None,
         LogGroupState::Reserving, RealGroupState::Disabled},
        {"stopped", true, false, Record(kStopped), PanelView::Word::None,
         LogGroupState::RecStopping, RealGroupState::Enabled},
        {"recording", true, false, Record(kRecording), PanelView::Word::None,
         LogGroupState::Recording, RealGroupState::Disabled},
        {"paused", true, false, Record(kPaused), PanelView::Word::None, LogGroupState::Recording,
         RealGroupState::Disabled},
        {"state not reported", true, false, HardStatus(), PanelView::Word::None,
         LogGroupState::Unchanged, RealGroupState::Unchanged},
    };
    // SCOPED_TRACE attaches the case name to every failure in this iteration, so a failing
    // expectation names its row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case, a record with no operation state, shows that ViewFor leaves both groups
        // Unchanged instead of disabling them.
        const PanelView view = PanelRules::ViewFor(c.connected, c.real_time, c.record);
        EXPECT_EQ(view.word, c.word);
        EXPECT_EQ(view.log, c.log);
        EXPECT_EQ(view.real, c.real);
    }
}

// A stopped logger allows all four actions and a missing logger allows none. Recording and
// reserved both allow only stopping or downloading and the information update.
TEST(PanelRules, WhatEachStateAllows) {
    const PanelView stopped = PanelRules::ViewFor(true, false, Record(kStopped));
    const PanelView recording = PanelRules::ViewFor(true, false, Record(kRecording));
    const PanelView reserved = PanelRules::ViewFor(true, false, Record(kStopped, kReserved));
    const PanelView none = PanelRules::ViewFor(false, false, Record(kStopped));
    for (PanelAction a : {PanelAction::StartOrReserve, PanelAction::RealTime,
                          PanelAction::SingleSettings, PanelAction::StopOrDownload}) {
        EXPECT_TRUE(PanelRules::Allows(stopped, a));
        EXPECT_FALSE(PanelRules::Allows(none, a));
    }
    for (const PanelView& v : {recording, reserved}) {
        EXPECT_TRUE(PanelRules::Allows(v, PanelAction::StopOrDownload));
        EXPECT_TRUE(PanelRules::Allows(v, PanelAction::UpdateInformation));
        EXPECT_FALSE(PanelRules::Allows(v, PanelAction::StartOrReserve));
        EXPECT_FALSE(PanelRules::Allows(v, PanelAction::SingleSettings));
        EXPECT_FALSE(PanelRules::Allows(v, PanelAction::RealTime));
    }
    // The two stop caption keys differ between the recording and reserving groups. The stop
    // operation is chosen from the record: a reservation gives kStopRecording, while an active
    // recording gives kStopAndDownload.
    EXPECT_EQ(PanelRules::ControlsFor(LogGroupState::Recording).stop_caption_key, 80);
    EXPECT_EQ(PanelRules::ControlsFor(LogGroupState::Reserving).stop_caption_key, 118);
    EXPECT_EQ(PanelRules::StopOrDownloadOperation(Record(kStopped, kReserved)), kStopRecording);
    EXPECT_EQ(PanelRules::StopOrDownloadOperation(Record(kRecording)), kStopAndDownload);
}

// A firmware number of exactly 0.01 has no interval-only setting.
TEST(PanelRules, IntervalButtonOnlyAboveFirmwareOneHundredth) {
    HardStatus r = Record(kStopped);
    r[F::FirmwareNumber] = FieldValue::Real(0.01);
    EXPECT_FALSE(PanelRules::ViewFor(true, false, r).interval_enabled);
    // Just above the boundary the button is enabled, so together with the line above the threshold
    // is a strict greater-than.
    r[F::FirmwareNumber] = FieldValue::Real(0.011);
    EXPECT_TRUE(PanelRules::ViewFor(true, false, r).interval_enabled);
}

// Notes every operation the gate hands on, and runs nothing.
class NotingProtocol final : public LoggerProtocol {
  public:
    // Keeps each operation code instead of running it, so a test can compare the exact list of
    // requests. Replies and hard-status clearing are ignored.
    void RunOperation(std::uint16_t op) override { operations.push_back(op); }
    void HandleReplies(const ReplyList&) override {}
    void ClearHardStatus() override {}
    std::vector<std::uint16_t> operations;
};

class PanelWorkflowTest : public testing::Test, public CoreRig<> {
  protected:
    // The noting protocol is attached before anything is published. A device of the application's
    // own model is marked as directly connected, and the clock is fixed 30 seconds past a minute,
    // so reservation windows are computed from a known now.
    PanelWorkflowTest() : CoreRig(1) {
        status.SetProtocol(&protocol_);
        status.Presence().SetDirectlyConnectedDevice(
            ConnectedDevice{ApplicationStatus::kModelCode, QStringLiteral("test"), 0, 1});
        clock.SetNow(DayNumberFromParts(2019, 1, 15, 10, 0, 30));
    }

    // Takes the record by value and stamps the fixture's battery voltage on it. A case therefore
    // sets battery_ before Publish to exercise the battery check, and the caller's record keeps no
    // battery field.
    void Publish(HardStatus r) {
        r[F::BatteryVoltage] = FieldValue::Real(battery_);
        status.SetHardStatus(r);
    }

    NotingProtocol protocol_;
    // Built from the same presence, record and status that Publish updates, so StartSequence and
    // ConfirmSetup read what the test has just published.
    PanelWorkflow workflow_{status.Presence(), status.Record(), status};
    double battery_ = 3.0;
};

// Expected outcomes: the question is asked only when records exist and were never downloaded. Yes
// requests kStopAndDownload and reports Downloading. No, or no question at all, opens the setup. A
// battery of exactly 2.5 V is refused, so the limit includes 2.5.
TEST_F(PanelWorkflowTest, StartSequence) {
    using Kind = PanelWorkflow::StartDecision::Kind;
    struct Case {
        const char* name;
        int records;
        int download_state;
        double battery;
        bool answer;
        Kind kind;
        std::vector<std::uint16_t> requested;
    };
    const Case cases[] = {
        {"nothing to download", 0, kNotDownloaded, 3.0, true, Kind::OpenSetup, {}},
        {"already downloaded", 10, kDownloaded, 3.0, true, Kind::OpenSetup, {}},
        {"never downloaded, Yes",
         10,
         kNotDownloaded,
         3.0,
         true,
         Kind::Downloading,
         {kStopAndDownload}},
        {"never downloaded, No", 10, kNotDownloaded, 3.0, false, Kind::OpenSetup, {}},
        {"battery at exactly 2.5 V", 0, kDownloaded, 2.5, true, Kind::Refused, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Notes, questions and the single queued answer are reset per case, so one case's requests
        // cannot leak into the next. The answer is consumed only if the workflow asks.
        protocol_.operations.clear();
        frontend.questions.clear();
        frontend.answers = {c.answer};
        battery_ = c.battery;
        HardStatus r = Record(kStopped);
        r[F::RecordCount] = FieldValue::Integer(c.records);
        r[F::DownloadState] = FieldValue::Integer(c.download_state);
        Publish(r);
        const auto decision = workflow_.StartSequence();
        EXPECT_EQ(decision.kind, c.kind);
        EXPECT_EQ(protocol_.operations, c.requested);
        // The expected question list is derived from the case: for example, 10 records with
        // kNotDownloaded expects one question, while 0 records or kDownloaded expects none.
        const bool asked = c.records > 0 && c.download_state == kNotDownloaded;
        EXPECT_EQ(frontend.questions,
                  asked ? QStringList{PanelRules::NeverDownloadedQuestion()} : QStringList{});
        if (c.kind == Kind::Refused) {
            EXPECT_EQ(decision.message, MessageId::ReplaceBattery);
        }
    }
    // The question text is three message texts joined with CR LF.
    EXPECT_EQ(PanelRules::NeverDownloadedQuestion(),
              MessageText(69) + "\r\n" + MessageText(79) + "\r\n" + MessageText(43));
}

TEST_F(PanelWorkflowTest, SetupSequenceStoresTheSettingsAndRequestsTheModesOperation) {
    Publish(Record(kStopped));
    // SetupRecord derives the editable settings from the logger's current hard status. The
    // recognition name is set as text so the leading zero of "0042" survives, and each mode then
    // checks that the stored settings carry it.
    HardStatus record = PanelRules::SetupRecord(status.Record().GetHardStatus());
    record[F::RecognitionName] = FieldValue::Text(QStringLiteral("0042"));
    const std::pair<SetupMode, std::uint16_t> modes[] = {
        {SetupMode::Start, kStartRecording},
        {SetupMode::Clock, kSetClock},
        {SetupMode::RecognitionName, kSetRecognitionName},
        {SetupMode::RecordMode, kSetRecordMode},
        {SetupMode::IntervalOnly, kSetIntervalOnly},
    };
    for (const auto& [mode, op] : modes) {
        protocol_.operations.clear();
        // Each confirmation must both store the settings in the status and request exactly one
        // operation matching its mode.
        EXPECT_TRUE(workflow_.ConfirmSetup(mode, record).requested);
        EXPECT_EQ(protocol_.operations, std::vector<std::uint16_t>{op});
        EXPECT_EQ(status.GetRecordSettings()[F::RecognitionName].ToText(), "0042");
    }
}

TEST_F(PanelWorkflowTest, ReservationOutsideItsWindowIsRefused) {
    Publish(Record(kStopped));
    HardStatus record = PanelRules::SetupRecord(status.Record().GetHardStatus());
    record[F::IntervalValue] = FieldValue::Integer(5);
    record[F::IntervalUnit] = FieldValue::Integer(1);
    // The refusal text is built from the current time, not from the rejected start, so both
    // refusals below expect the same message.
    const double now = clock.NowDayNumber();
    // Before the next minute, and past the latest start: nothing requested, the window given.
    for (double at :
         {DayNumberFromParts(2019, 1, 15, 10, 0, 0), DayNumberFromParts(2019, 2, 15, 10, 0, 0)}) {
        // The first start is the top of the current minute, already earlier than the next minute;
        // the second is a month later, past the latest allowed start.
        const auto outcome = workflow_.ConfirmSetup(SetupMode::Reserve, record, at);
        EXPECT_FALSE(outcome.requested);
        EXPECT_EQ(outcome.refusal, RecordSetupRules::ReservationWindowMessage(now));
    }
    // Neither refusal may reach the protocol.
    EXPECT_TRUE(protocol_.operations.empty());

    const double at = DayNumberFromParts(2019, 1, 16, 8, 30, 0);
    // A start on the next morning lies inside the window. The request is made, and the chosen
    // start and the interval are copied into the reserved fields of the stored settings.
    EXPECT_TRUE(workflow_.ConfirmSetup(SetupMode::Reserve, record, at).requested);
    EXPECT_EQ(protocol_.operations, std::vector<std::uint16_t>{kReserveRecording});
    const HardStatus sent = status.GetRecordSettings();
    EXPECT_DOUBLE_EQ(sent[F::ReservedStart].ToReal(), at);
    EXPECT_EQ(sent[F::ReservedIntervalValue].ToInteger(), 5);
    EXPECT_EQ(sent[F::ReservedIntervalUnit].ToInteger(), 1);
}

}  // namespace
