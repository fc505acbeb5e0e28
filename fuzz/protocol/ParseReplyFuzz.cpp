// libFuzzer target for the reply parsers: any reply to any code fills the working record only
// with values in range, and its display texts and identification numbers are made safely.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ProtocolFuzzRig.h"
#include "platform/ShiftJisCodec.h"
#include "protocol/ReplyText.h"
#include "text/InfoTexts.h"

namespace {

using F = HardStatusField;

constexpr std::array<const char*, 33> kCodes = {
    "00", "01", "02", "11", "12", "13", "14", "15", "16", "17", "18",
    "19", "1A", "1B", "1C", "1D", "21", "23", "31", "32", "42", "43",
    "44", "45", "46", "47", "48", "49", "50", "61", "63", "65", "67"};

// Codes whose reply fills the record when it parses.
bool HasParser(const QString& code) {
    for (const char* c : {"00", "02", "12", "13", "15", "1A", "1B", "1D", "23", "42", "44", "45",
                          "47", "49", "50"}) {
        if (code == QLatin1String(c)) {
            return true;
        }
    }
    return false;
}

bool InRange(const FieldValue& value, double low, double high) {
    return value.IsEmpty() ||
           (std::isfinite(value.ToReal()) && value.ToReal() >= low && value.ToReal() <= high);
}

// What must hold of the working record whatever replies it was filled from.
void CheckRecord(const HardStatus& r) {
    // Dates of the replies lie from 2000-01-01 (36526) to before 2100-01-01 (73051).
    FuzzCheck(InRange(r[F::LoggerClock], 36526, 73051));
    FuzzCheck(InRange(r[F::RecordStart], 36526, 73051));
    FuzzCheck(InRange(r[F::ReservedStart], 36526, 36557));
    for (const F f : {F::IntervalValue, F::ActiveIntervalValue, F::ReservedIntervalValue}) {
        FuzzCheck(InRange(r[f], 1, 255));
    }
    for (const F f : {F::IntervalUnit, F::ActiveIntervalUnit, F::ReservedIntervalUnit}) {
        FuzzCheck(InRange(r[f], 0, 1));
    }
    FuzzCheck(InRange(r[F::RecordCount], 0, 0xFFFF / 4));
    FuzzCheck(InRange(r[F::LoopCount], 0, 4));
    FuzzCheck(InRange(r[F::OperationState], 4, 6));
    FuzzCheck(InRange(r[F::BatteryVoltage], 0, 0xFFFF * 1.225 / 1023 * 2.63 + 0.05));
    FuzzCheck(InRange(r[F::FirmwareNumber], 0, 15.15));
    FuzzCheck(InRange(r[F::UpperAlarmSwitch], 2, 3) && InRange(r[F::LowerAlarmSwitch], 2, 3));
    // A steep correction line stretches the limits far, but they stay numbers.
    for (const F f : {F::UpperAlarmC, F::LowerAlarmC, F::UpperAlarmF, F::LowerAlarmF}) {
        FuzzCheck(InRange(r[f], -1e12, 1e12));
    }
    const FieldValue& name = r[F::RecognitionName];
    FuzzCheck(name.IsEmpty() || name.ToText().size() == 4);
}

void CheckTexts(const HardStatus& r) {
    for (const std::uint8_t unit : {std::uint8_t{0}, std::uint8_t{1}}) {
        const std::array<QString, 22> t = InfoTexts(r, unit);
        // Numbers and dates are shown as digits, never as a word for "not a number".
        for (const std::size_t i : {1, 2, 8, 9, 14, 15, 17}) {
            FuzzCheck(!t[i].contains(QLatin1String("nan"), Qt::CaseInsensitive) &&
                      !t[i].contains(QLatin1String("inf"), Qt::CaseInsensitive));
        }
    }
}

QString Decode(QByteArrayView bytes, bool shift_jis) {
    return shift_jis ? DecodeShiftJis(bytes) : QString::fromLatin1(bytes);
}

void SetCorrection(ProtocolFuzzRig& rig, QByteArrayView bytes) {
    std::vector<double> values;
    for (qsizetype i = 0; i + 1 < bytes.size() && values.size() < 4; i += 2) {
        const int word =
            (static_cast<std::uint8_t>(bytes[i]) << 8) | static_cast<std::uint8_t>(bytes[i + 1]);
        values.push_back(static_cast<double>(word % 10000) / 100.0);
    }
    rig.app.Correction().SetReadValues(values);
}

void ParseLine(ProtocolFuzzRig& rig, QByteArrayView line) {
    const auto selector = static_cast<std::uint8_t>(line[0]);
    if (selector == 0x3F) {
        SetCorrection(rig, line.sliced(1));
        return;
    }
    const bool shift_jis = (selector & 0x40) != 0;
    QString code;
    QByteArrayView reply_bytes;
    if ((selector & 0x80) != 0) {
        if (line.size() < 3) {
            return;
        }
        code = Decode(line.sliced(1, 2), shift_jis);
        reply_bytes = line.sliced(3);
    } else {
        code = QString::fromLatin1(kCodes[(selector & 0x3Fu) % kCodes.size()]);
        reply_bytes = line.sliced(1);
    }
    const QString reply = Decode(reply_bytes, shift_jis);

    CommandZRK02001& protocol = rig.Protocol();
    const HardStatus before = protocol.WorkingHardStatus();
    const bool parsed = protocol.ParseReply(code, reply);
    // A reply that does not parse leaves the record alone; only a name with a zero byte is
    // stored as "0000" on its way out.
    if (!parsed && code != u"47") {
        FuzzCheck(protocol.WorkingHardStatus() == before);
    }
    FuzzCheck(!parsed || HasParser(code));
    CheckRecord(protocol.WorkingHardStatus());

    for (const QString& text : {reply, DataField(reply)}) {
        FuzzCheck(CommandZRK02001::IdentificationNumber(text).size() == 4);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ProtocolFuzzRig::Instance();
    return 0;
}

// Input: lines separated by LF. The first byte of a line picks the code and the decoding:
//   bit 7 clear: code number (bits 0..5, modulo the command table) and the reply follows;
//   bit 7 set:   the next two bytes are the code itself and the reply follows them;
//   bit 6 set:   code and reply are decoded as Shift_JIS, otherwise as Latin-1.
// A line whose first byte is 0x3F sets the correction line from the eight bytes after it
// (four values of 0.00 to 99.99, two bytes each), as a read of the four correction codes would.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProtocolFuzzRig& rig = ProtocolFuzzRig::Instance();
    rig.Protocol().ClearHardStatus();
    rig.app.Correction().Reset();

    const QByteArrayView input(data, static_cast<qsizetype>(size));
    qsizetype start = 0;
    while (start < input.size()) {
        qsizetype end = input.indexOf('\n', start);
        if (end < 0) {
            end = input.size();
        }
        if (end > start) {
            ParseLine(rig, input.sliced(start, end - start));
        }
        start = end + 1;
    }
    CheckTexts(rig.Protocol().WorkingHardStatus());
    return 0;
}
