// The parser of every information reply: the data field read by position into the working
// record. A parser that meets a value out of range, or a character that is not a digit where
// the form expects one, stores nothing for its code.
#include <cmath>

#include "common/DayNumber.h"
#include "common/Format.h"
#include "convert/Sensirion.h"
#include "convert/SorelCorrectionModule.h"
#include "convert/Temperature.h"
#include "platform/ShiftJisCodec.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/ReplyText.h"

namespace {

// The identification reply must contain this text somewhere. The two hex digits right after it are
// the firmware's major and minor numbers.
const QString kModelString = QStringLiteral("VRN10-TH");

// Hex value of n characters from 1-based position p.
std::optional<std::uint32_t> HexAt(const QString& d, qsizetype p, qsizetype n) {
    // Mid takes a 1-based position. A part cut short by the end of d gives nothing, even when its
    // digits would be valid hex.
    const QString part = Mid(d, p, n);
    if (part.size() != n) {
        return std::nullopt;
    }
    return HexValue(part);
}

// Decimal value of n digit characters from position p.
std::optional<int> DecimalAt(const QString& d, qsizetype p, qsizetype n) {
    // Only ASCII digits count. "07" gives 7, "7a" gives nothing. The callers use n = 2, so the
    // value stays at 99 or less.
    const QString part = Mid(d, p, n);
    if (part.size() != n) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

bool CommandZRK02001::ParseReply(const QString& code, const QString& reply) {
    // Only the reply's data field is parsed. Each code picks its parser, and an unknown code
    // stores nothing and gives false.
    const QString d = DataField(reply);
    if (code == u"00") {
        return ParseIdentification(d);
    }
    if (code == u"02") {
        return ParseDateTime(d, HardStatusField::LoggerClock);
    }
    if (code == u"13") {
        return ParseDateTime(d, HardStatusField::RecordStart);
    }
    if (code == u"12") {
        return ParseInterval(d, HardStatusField::IntervalUnit, HardStatusField::IntervalValue);
    }
    if (code == u"1D") {
        return ParseInterval(d, HardStatusField::ActiveIntervalUnit,
                             HardStatusField::ActiveIntervalValue);
    }
    if (code == u"15") {
        return ParseReservation(d);
    }
    if (code == u"1A" || code == u"1B") {
        return ParseAlarm(d, code == u"1A");
    }
    if (code == u"23") {
        return ParseMemoryPosition(d);
    }
    if (code == u"42") {
        return ParseStateBits(d);
    }
    if (code == u"44") {
        return ParseLoopMode(d);
    }
    if (code == u"45") {
        return ParseBattery(d);
    }
    if (code == u"47") {
        return ParseRecognitionName(d);
    }
    if (code == u"49") {
        const auto flag = HexAt(d, 1, 2);
        if (!flag) {
            return false;
        }
        // Any nonzero flag gives 16 and zero gives 15, the same pair that StartRecordingResult and
        // MarkDownloadedResult use.
        hard_status_[HardStatusField::DownloadState] = FieldValue::Integer(*flag != 0 ? 16 : 15);
        return true;
    }
    if (code == u"50") {
        // Only "01" gives 14. Anything else, empty included, gives 13, so this code always stores
        // a value and reports true.
        hard_status_[HardStatusField::RecordModeSetting] =
            FieldValue::Integer(Mid(d, 1, 2) == u"01" ? 14 : 13);
        return true;
    }
    // The codes map to slots 0..3 in the order 61, 65, 63, 67, not in code order.
    if (code == u"61") {
        return ParseCorrectionValue(d, 0);
    }
    if (code == u"65") {
        return ParseCorrectionValue(d, 1);
    }
    if (code == u"63") {
        return ParseCorrectionValue(d, 2);
    }
    if (code == u"67") {
        return ParseCorrectionValue(d, 3);
    }
    return false;
}

// After "VRN10-TH", "1A" gives major 1 and minor 10: the text "v1.10" and the number 1.10. Minor 5
// is padded to "v1.05", or 1.05.
bool CommandZRK02001::ParseIdentification(const QString& d) {
    const qsizetype at = d.indexOf(kModelString);
    if (at < 0) {
        return false;
    }
    const QString after = d.mid(at + kModelString.size());
    const auto major = HexAt(after, 1, 1);
    const auto minor = HexAt(after, 2, 1);
    if (!major || !minor) {
        return false;
    }
    hard_status_[HardStatusField::ModelName] = FieldValue::Text(kModelString);
    hard_status_[HardStatusField::FirmwareVersion] =
        FieldValue::Text(QStringLiteral("v%1.%2").arg(*major).arg(*minor, 2, 10, QLatin1Char('0')));
    // The minimum interval is fixed at 2 seconds, whatever the reply holds.
    hard_status_[HardStatusField::MinimumIntervalSeconds] = FieldValue::Integer(2);
    const double number =
        QStringLiteral("%1.%2").arg(*major).arg(*minor, 2, 10, QLatin1Char('0')).toDouble();
    hard_status_[HardStatusField::FirmwareNumber] = FieldValue::Real(number);
    // Kept outside the record too, since RunOperation's start frames test it.
    last_firmware_number_ = number;
    return true;
}

bool CommandZRK02001::ParseDateTime(const QString& d, HardStatusField field) {
    // Six two-hex-digit fields: year, month, day, hour, minute, second. "180C1F173B3B" gives
    // 2024-12-31 23:59:59. Years run 2000..2099.
    std::array<std::uint32_t, 6> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto part = HexAt(d, static_cast<qsizetype>(1 + 2 * i), 2);
        if (!part) {
            return false;
        }
        v[i] = *part;
    }
    if (v[0] >= 100 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] > 23 || v[4] > 59 ||
        v[5] > 59) {
        return false;
    }
    // A day past the end of its month counts on into the next month.
    hard_status_[field] = FieldValue::DateTime(DayNumberFromParts(
        2000 + static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
        static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5])));
    return true;
}

bool CommandZRK02001::ParseInterval(const QString& d, HardStatusField unit_field,
                                    HardStatusField value_field) {
    // Unit "01" gives 1, anything else 0. "0105" gives unit 1 and value 5. A zero count is
    // refused, so an interval of 0 is never stored.
    const int unit = Mid(d, 1, 2) == u"01" ? 1 : 0;
    const auto n = HexAt(d, 3, 2);
    if (!n || *n == 0) {
        return false;
    }
    hard_status_[unit_field] = FieldValue::Integer(unit);
    hard_status_[value_field] = FieldValue::Integer(*n);
    return true;
}

// Layout: day, hour, minute, unit, count, each two characters.
bool CommandZRK02001::ParseReservation(const QString& d) {
    const auto day = HexAt(d, 1, 2);
    const auto hour = HexAt(d, 3, 2);
    const auto minute = HexAt(d, 5, 2);
    const int unit = Mid(d, 7, 2) == u"01" ? 1 : 0;
    const auto n = HexAt(d, 9, 2);
    if (!day || !hour || !minute || !n || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
        *n < 1 || *n > 255) {
        return false;
    }
    // Only day, hour and minute carry meaning; January 2000 has a 31st.
    hard_status_[HardStatusField::ReservedStart] = FieldValue::DateTime(DayNumberFromParts(
        2000, 1, static_cast<int>(*day), static_cast<int>(*hour), static_cast<int>(*minute), 0));
    hard_status_[HardStatusField::ReservedIntervalUnit] = FieldValue::Integer(unit);
    hard_status_[HardStatusField::ReservedIntervalValue] = FieldValue::Integer(*n);
    return true;
}

bool CommandZRK02001::ParseAlarm(const QString& d, bool upper) {
    // An error marker anywhere in the data refuses the whole alarm.
    if (d.contains(QStringLiteral("ERR\r"))) {
        return false;
    }
    const auto w = HexAt(d, 1, 4);
    if (!w) {
        return false;
    }
    // The word's top bit sets the switch: 2 when set, 3 when clear.
    hard_status_[upper ? HardStatusField::UpperAlarmSwitch : HardStatusField::LowerAlarmSwitch] =
        FieldValue::Integer((*w & 0x8000u) != 0 ? 2 : 3);
    // With "0000" anywhere in the data, only the switch is stored, and the earlier limits stay.
    if (d.contains(QStringLiteral("0000"))) {
        return true;
    }
    // The low 15 bits are the raw sensor value. It is corrected with the current line, which is
    // why ParseInformationRead parses corrections first. It is then rounded to tenths, and °F is
    // converted from that rounded value.
    const double t = RoundToTenths(
        correction_.ApplyCorrection(SENSIRION::RawToTemperature(static_cast<int>(*w & 0x7FFFu))));
    hard_status_[upper ? HardStatusField::UpperAlarmC : HardStatusField::LowerAlarmC] =
        FieldValue::Real(t);
    hard_status_[upper ? HardStatusField::UpperAlarmF : HardStatusField::LowerAlarmF] =
        FieldValue::Real(CelsiusToFahrenheit(t));
    return true;
}

bool CommandZRK02001::ParseMemoryPosition(const QString& d) {
    const auto bytes = HexAt(d, 1, 4);
    if (!bytes) {
        return false;
    }
    // Four bytes per sample: 0x0100 gives 256 bytes, that is, 64 samples stored both as the count
    // and as the write position.
    hard_status_[HardStatusField::RecordCount] = FieldValue::Integer(*bytes / 4);
    hard_status_[HardStatusField::WritePosition] = FieldValue::Integer(*bytes / 4);
    return true;
}

bool CommandZRK02001::ParseStateBits(const QString& d) {
    const auto b = HexAt(d, 1, 2);
    // The two low bits give OperationState 4, 5 or 6, and the value 3 refuses the reply. 0x0D
    // gives 5, then 8, 10 and 11.
    if (!b || (*b & 3u) == 3u) {
        return false;
    }
    hard_status_[HardStatusField::OperationState] = FieldValue::Integer(4 + (*b & 3u));
    hard_status_[HardStatusField::ReservationState] = FieldValue::Integer((*b & 4u) ? 8 : 7);
    hard_status_[HardStatusField::BatteryState] = FieldValue::Integer((*b & 8u) ? 10 : 9);
    hard_status_[HardStatusField::BatteryFault] = FieldValue::Integer((*b & 16u) ? 12 : 11);
    return true;
}

bool CommandZRK02001::ParseLoopMode(const QString& d) {
    auto c = HexAt(d, 3, 2);
    if (!c) {
        return false;
    }
    // A count above 4 becomes 0. Any mode other than "01" gives 13 and forces the count to 0.
    std::uint32_t count = *c > 4 ? 0 : *c;
    int mode = 14;
    if (Mid(d, 1, 2) != u"01") {
        mode = 13;
        count = 0;
    }
    hard_status_[HardStatusField::RecordingMode] = FieldValue::Integer(mode);
    hard_status_[HardStatusField::LoopCount] = FieldValue::Integer(count);
    return true;
}

bool CommandZRK02001::ParseBattery(const QString& d) {
    const auto count = HexAt(d, 1, 4);
    if (!count) {
        return false;
    }
    // 512 gives 1.6124…, rounded half up to one decimal: floor(16.62) / 10 = 1.6.
    const double v = static_cast<double>(*count) * 1.225 / 1023 * 2.63;
    hard_status_[HardStatusField::BatteryVoltage] = FieldValue::Real(std::floor(v * 10 + 0.5) / 10);
    return true;
}

bool CommandZRK02001::ParseRecognitionName(const QString& d) {
    QString name;
    // Four bytes at positions 1, 3, 5 and 7, each decoded alone as Shift JIS.
    for (qsizetype p = 1; p <= 7; p += 2) {
        const auto byte = HexAt(d, p, 2);
        if (!byte) {
            return false;
        }
        // A zero byte stores the name "0000" but reports false.
        if (*byte == 0) {
            hard_status_[HardStatusField::RecognitionName] =
                FieldValue::Text(IdentificationNumber(QStringLiteral("0")));
            return false;
        }
        const char c = static_cast<char>(*byte);
        name += DecodeShiftJis(QByteArrayView(&c, 1));
    }
    hard_status_[HardStatusField::RecognitionName] =
        FieldValue::Text(IdentificationNumber((name + QStringLiteral("    ")).left(4)));
    return true;
}

// Needs at least five characters, four digits of which form whole and fraction: "0125" gives 1.25,
// "0105" gives 1.05. The value goes to read_correction_ only, never to the record, and the result
// is false either way.
bool CommandZRK02001::ParseCorrectionValue(const QString& d, int index) {
    if (d.size() < 5) {
        return false;
    }
    const auto whole = DecimalAt(d, 1, 2);
    const auto fraction = DecimalAt(d, 3, 2);
    if (whole && fraction) {
        read_correction_[static_cast<std::size_t>(index)] =
            QStringLiteral("%1.%2").arg(*whole).arg(*fraction, 2, 10, QLatin1Char('0')).toDouble();
        read_correction_seen_[static_cast<std::size_t>(index)] = true;
    }
    return false;
}

// Non-decimal text becomes "0", and the rest is zero-padded on the left to four characters: "7"
// gives "0007", "12  " gives "0012", "0" gives "0000".
QString CommandZRK02001::IdentificationNumber(const QString& value) {
    QString text = value.trimmed();
    if (!IsDecimalNumber(text)) {
        text = QStringLiteral("0");
    }
    return (QStringLiteral("0000") + text).trimmed().right(4);
}
