// Fault texts and what each fault does to the bytes the PC receives (and to the logger).
#include <gtest/gtest.h>

#include "FaultPlan.h"
#include "LoggerFirmware.h"

namespace {

TEST(FaultRuleText, ReadsEveryKind) {
    const struct {
        const char* text;
        FaultRule rule;
    } cases[] = {
        {"noreply:02", {FaultKind::NoReply, "02", -1, 0}},
        {"late:02:900", {FaultKind::Late, "02", -1, 900}},
        {"late:all:50:2", {FaultKind::Late, "", 2, 50}},
        {"err:21:19", {FaultKind::Error, "21", 19, 0}},
        {"badecho:00:3", {FaultKind::BadEcho, "00", 3, 0}},
        {"garbage:all", {FaultKind::Garbage, "", -1, 0}},
        {"garbage-only:1A:2", {FaultKind::GarbageOnly, "1A", 2, 0}},
        {"unplug-after:40", {FaultKind::UnplugAfter, "", 40, 0}},
        {"unplug-after:21:2", {FaultKind::UnplugAfter, "21", 2, 0}},
    };
    // The third field of a rule is its count, with -1 for none, and the fourth is the delay in ms;
    // "all" leaves the code empty, as "late:all:50:2" gives code "", count 2, delay 50.
    for (const auto& c : cases) {
        QString error;
        const std::optional<FaultRule> rule = ParseFaultRule(QString::fromLatin1(c.text), &error);
        ASSERT_TRUE(rule.has_value()) << c.text << ": " << error.toStdString();
        EXPECT_EQ(*rule, c.rule) << c.text;
    }
}

TEST(FaultRuleText, RejectsMalformedTexts) {
    // The rejects cover an unknown kind, a missing or extra field, a code that is not two digits,
    // a count or delay of zero or not a number, and unplug-after with no count or with "all".
    for (const char* text :
         {"", "noreply", "bogus:02", "err:1a", "err:2", "err:21:0", "err:21:x", "late:02",
          "late:02:0", "noreply:02:1:2", "unplug-after", "unplug-after:all", "unplug-after:0"}) {
        QString error;
        EXPECT_FALSE(ParseFaultRule(QString::fromLatin1(text), &error).has_value()) << text;
        // A rejection must also say why, so the error text is checked on every text.
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

class FaultPlanServe : public testing::Test {
  protected:
    // The CR is added here, so frames are written without it.
    ServedFrame Serve(const QByteArray& frame) { return plan.Serve(logger, frame + '\r'); }
    // Dereferences the parse result unchecked, so only texts the parser accepts may be passed.
    void Add(const char* text) { plan.Add(*ParseFaultRule(QString::fromLatin1(text))); }

    LoggerFirmware logger;
    FaultPlan plan;
};

TEST_F(FaultPlanServe, WithoutFaultsTheFirmwareAnswers) {
    const ServedFrame served = Serve("00 ");
    EXPECT_EQ(served.bytes, "00 VRN10-TH20\r");
    EXPECT_EQ(served.delay_ms, 0);
    EXPECT_FALSE(served.unplug);
}

TEST_F(FaultPlanServe, CountedErrorRepliesThenTheRealOne) {
    // With count 2, the first two "46" frames get ERR, the third reaches the firmware, and the
    // rule is then dropped, which leaves Rules() empty.
    Add("err:46:2");
    EXPECT_EQ(Serve("46 31323334").bytes, "ERR\r");
    EXPECT_EQ(Serve("00 ").bytes, "00 VRN10-TH20\r");  // other codes pass
    EXPECT_EQ(Serve("46 31323334").bytes, "ERR\r");
    // The name still reads "0000", so a frame answered with ERR by a rule never reached the
    // firmware.
    EXPECT_EQ(Serve("47 ").bytes, "47 30303030\r");  // a rejected frame changes nothing
    EXPECT_EQ(Serve("46 31323334").bytes, "46\r");
    EXPECT_TRUE(plan.Rules().empty());
}

TEST_F(FaultPlanServe, LostFrameIsNotActedOn) {
    // The logger stays Stopped, so a dropped frame is not passed on; with count 1, the second send
    // is answered normally.
    Add("noreply:11:1");
    EXPECT_TRUE(Serve("11 000A").bytes.isEmpty());
    EXPECT_EQ(logger.State(), LoggerFirmware::RunState::Stopped);
    EXPECT_EQ(Serve("11 000A").bytes, "11\r");
}

TEST_F(FaultPlanServe, LateReplyKeepsItsBytes) {
    Add("late:02:900");
    const ServedFrame served = Serve("02 ");
    EXPECT_EQ(served.delay_ms, 900);
    EXPECT_TRUE(served.bytes.startsWith("02 "));
    // With no count, the delay applies to every matching frame.
    EXPECT_EQ(Serve("02 ").delay_ms, 900);  // without a count it stays
}

TEST_F(FaultPlanServe, BadEchoFailsTheEchoCheck) {
    Add("badecho:all");
    // Code 01 needs a valid clock parameter, or the firmware would reject it before any echo was
    // made.
    for (const QByteArray code : {"00", "01", "1A", "23", "45", "61"}) {
        const QByteArray frame = code == "01" ? code + " 18010F0A0000" : code + ' ';
        const QByteArray bytes = Serve(frame).bytes;
        EXPECT_TRUE(bytes.endsWith('\r')) << bytes.constData();
        // The reply still ends with CR but no longer carries its code followed by a blank or CR,
        // which is what the PC checks.
        EXPECT_FALSE(bytes.contains(code + ' ') || bytes.contains(code + '\r'))
            << bytes.constData();
    }
}

TEST_F(FaultPlanServe, GarbageHasNoCarriageReturn) {
    Add("garbage:00:1");
    const QByteArray before = Serve("00 ").bytes;
    ASSERT_TRUE(before.endsWith("00 VRN10-TH20\r"));
    // 14 is the length of "00 VRN10-TH20\r", so what is left is the junk put before the real
    // reply.
    const QByteArray junk = before.chopped(14);
    EXPECT_FALSE(junk.isEmpty());
    EXPECT_FALSE(junk.contains('\r'));

    // Instead of the reply: the logger still acts on the frame.
    Add("garbage-only:48");
    const QByteArray instead = Serve("48 01").bytes;
    EXPECT_FALSE(instead.isEmpty());
    EXPECT_FALSE(instead.contains('\r'));
    // The "48 01" frame was acted on even though its reply was replaced.
    EXPECT_TRUE(logger.Downloaded());
}

TEST_F(FaultPlanServe, UnplugAfterTheCountedFrame) {
    Add("unplug-after:21:1");
    // The first rule waits for one "21" frame; this one counts frames of any code and fires on the
    // third.
    Add("unplug-after:3");
    EXPECT_FALSE(Serve("00 ").unplug);
    EXPECT_FALSE(Serve("02 ").unplug);
    const ServedFrame third = Serve("00 ");
    EXPECT_TRUE(third.unplug);
    // The unplug comes after the reply, so the bytes of the third frame are still delivered.
    EXPECT_EQ(third.bytes, "00 VRN10-TH20\r");  // answered first
    // Both rules are used up on the fourth frame except the "21" one, which fires on the first
    // "21" frame.
    EXPECT_FALSE(Serve("00 ").unplug);
    EXPECT_TRUE(Serve("21 00010001").unplug);
}

}  // namespace
