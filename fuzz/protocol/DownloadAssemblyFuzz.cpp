// libFuzzer target for the download: any block replies after an information read are refused
// or joined into a sound data set; well-formed blocks are always joined, in time order.
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "LoggerFirmware.h"
#include "ProtocolFuzzRig.h"
#include "common/DayNumber.h"
#include "convert/Sensirion.h"
#include "convert/Temperature.h"
#include "platform/ShiftJisCodec.h"
#include "protocol/ReplyText.h"

namespace {

using F = HardStatusField;

struct Header {
    int write_position = 0;
    bool loop_mode = false;
    int loop_count = 0;
    bool minutes = false;
    bool old_firmware = false;
    bool no_start = false;
    bool own_active_interval = false;
    int interval = 0;
    int active_interval = 0;
};

Header ReadHeader(QByteArrayView input) {
    std::uint8_t b[6] = {};
    for (qsizetype i = 0; i < 6 && i < input.size(); ++i) {
        b[i] = static_cast<std::uint8_t>(input[i]);
    }
    Header h;
    h.write_position = ((b[0] << 8) | b[1]) % 16384;
    h.loop_mode = (b[2] & 0x80) != 0;
    h.loop_count = (b[2] & 0x7F) % 5;
    h.minutes = (b[3] & 1) != 0;
    h.old_firmware = (b[3] & 2) != 0;
    h.no_start = (b[3] & 4) != 0;
    h.own_active_interval = (b[3] & 8) != 0;
    h.interval = b[4];
    h.active_interval = b[5];
    return h;
}

// The replies of an ordinary logger, for the codes the header does not set.
const std::vector<std::pair<QString, QString>>& PlainReadReplies() {
    static const std::vector<std::pair<QString, QString>> replies = [] {
        LoggerFirmware firmware;
        firmware.SetClock(DayNumberFromParts(2019, 1, 11, 10, 20, 30));
        std::vector<std::pair<QString, QString>> out;
        for (const char* code : {"00", "02", "12", "13", "15", "23", "42", "44", "45", "47", "49",
                                 "50", "1A", "1B", "61", "63", "65", "67", "1D"}) {
            out.emplace_back(QString::fromLatin1(code),
                             QString::fromLatin1(firmware.HandleFrame(QByteArray(code) + " \r")));
        }
        return out;
    }();
    return replies;
}

QString IntervalReply(const char* code, bool minutes, int value) {
    return QString::fromLatin1(code) + u' ' + QLatin1String(minutes ? "01" : "00") +
           Hex(static_cast<std::uint32_t>(value & 0xFF), 2) + u'\r';
}

// The information read before a download, with the memory state of the header.
void ReadInformation(CommandZRK02001& protocol, const Header& h) {
    protocol.ClearHardStatus();
    protocol.SetLastFirmwareNumber(h.old_firmware ? 0.01 : 2.0);
    protocol.ResetCommandList(kReadInformation);
    ReplyList replies;
    for (const auto& [code, plain] : PlainReadReplies()) {
        const bool correction_code =
            code == u"61" || code == u"63" || code == u"65" || code == u"67" || code == u"1D";
        if (h.old_firmware && correction_code) {
            continue;
        }
        QString reply = plain;
        if (code == u"12") {
            reply = IntervalReply("12", h.minutes, h.interval);
        } else if (code == u"1D") {
            reply = h.own_active_interval ? IntervalReply("1D", !h.minutes, h.active_interval)
                                          : IntervalReply("1D", h.minutes, h.interval);
        } else if (code == u"13") {
            reply = h.no_start ? QStringLiteral("13 000000000000\r")
                               : QStringLiteral("13 130B0A000000\r");
        } else if (code == u"23") {
            reply = QStringLiteral("23 ") +
                    Hex(static_cast<std::uint32_t>(h.write_position * 4), 4) + u'\r';
        } else if (code == u"44") {
            reply = QStringLiteral("44 ") + QLatin1String(h.loop_mode ? "01" : "00") +
                    Hex(static_cast<std::uint32_t>(h.loop_count), 2) + u'\r';
        }
        protocol.AddCommand(code);
        replies.push_back(reply);
    }
    protocol.HandleReplies(replies);
}

struct Sample {
    std::uint16_t t;
    std::uint16_t h;
};

// Sample values drawn from the bytes of a piece.
class SampleSource {
  public:
    explicit SampleSource(QByteArrayView seed) {
        for (const char c : seed) {
            state_ = state_ * 131 + static_cast<std::uint8_t>(c);
        }
    }
    Sample Next() {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return {static_cast<std::uint16_t>(state_ >> 48), static_cast<std::uint16_t>(state_ >> 32)};
    }

  private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15u;
};

QString WellFormedReply(qsizetype groups, bool trailing_comma, SampleSource& source,
                        std::vector<Sample>* samples) {
    QString reply = QStringLiteral("21 ");
    for (qsizetype g = 0; g < groups; ++g) {
        const Sample s = source.Next();
        if (samples != nullptr) {
            samples->push_back(s);
        }
        reply += Hex(s.t, 4) + Hex(s.h, 4);
        if (g + 1 < groups || trailing_comma) {
            reply += u',';
        }
    }
    return reply + u'\r';
}

// The samples a block frame asks for ("21 SSSSEEEE\r").
qsizetype AskedGroups(const QByteArray& frame) {
    const auto first = HexValue(QString::fromLatin1(frame.mid(3, 4)));
    const auto last = HexValue(QString::fromLatin1(frame.mid(7, 4)));
    return first && last ? static_cast<qsizetype>(*last) - static_cast<qsizetype>(*first) + 1 : 0;
}

// One block reply from a piece of the input. Samples of a well-formed reply go to samples;
// well_formed is cleared for any other reply.
QString MakeReply(QByteArrayView piece, const QByteArray& frame, std::vector<Sample>& samples,
                  bool& well_formed) {
    const auto kind = static_cast<std::uint8_t>(piece.isEmpty() ? 0 : piece[0]);
    const QByteArrayView rest = piece.isEmpty() ? piece : piece.sliced(1);
    const bool flag = (kind & 4) != 0;
    const qsizetype asked = AskedGroups(frame);
    SampleSource source(rest);
    switch (kind & 3) {
        case 0:
            well_formed = false;
            return flag ? DecodeShiftJis(rest) : QString::fromLatin1(rest);
        case 1:
            return WellFormedReply(asked, flag, source, &samples);
        case 2: {
            well_formed = false;
            const int delta = rest.isEmpty() ? -1 : static_cast<std::int8_t>(rest[0]);
            return WellFormedReply(std::max<qsizetype>(0, asked + delta), flag, source, nullptr);
        }
        default: {
            well_formed = false;
            QString reply = WellFormedReply(asked, false, source, nullptr);
            if (rest.size() < 2) {
                return reply;
            }
            const qsizetype at =
                ((static_cast<std::uint8_t>(rest[0]) << 8) | static_cast<std::uint8_t>(rest[1])) %
                (reply.size() + 1);
            const QString bytes = QString::fromLatin1(rest.sliced(2));
            if (flag) {
                reply.insert(at, bytes);
            } else {
                reply.replace(at, bytes.size(), bytes);
            }
            return reply;
        }
    }
}

// What every data window handed over by a download must hold.
void CheckWindow(const DataSet& data, const HardStatus& record) {
    const std::size_t n = data.dates.size();
    FuzzCheck(static_cast<std::int64_t>(n) == record[F::RecordCount].ToInteger());
    FuzzCheck(data.marks.size() == n && n > 0 && data.marks[0] == 1);
    FuzzCheck(data.channels.size() == 3);
    for (const DataChannel& channel : data.channels) {
        FuzzCheck(channel.values.size() == n);
        for (const double v : channel.values) {
            FuzzCheck(std::isfinite(v));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        FuzzCheck(std::isfinite(data.dates[i]));
        FuzzCheck(i == 0 || data.dates[i] > data.dates[i - 1]);
    }
}

// The humidity channel (uncorrected) shows the samples sent, the oldest first.
void CheckSamples(const DataSet& data, std::vector<Sample> sent, const Header& h) {
    // The read counts wraps only in loop mode; a wrapped memory starts after the write position
    // (one at or past the memory's end starts at its beginning).
    if (h.loop_mode && h.loop_count > 0 && sent.size() == 15000 && h.write_position < 15000) {
        std::rotate(sent.begin(), sent.begin() + h.write_position, sent.end());
    }
    const DataChannel& humidity = data.channels[1];
    FuzzCheck(humidity.kind == kKindHumidity && humidity.values.size() == sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const double expected =
            RoundToHundredths(SENSIRION::DecodeSample(sent[i].t, sent[i].h).humidity);
        FuzzCheck(humidity.values[i] == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ProtocolFuzzRig::Instance();
    PlainReadReplies();
    return 0;
}

// Input: a header of six bytes, then one block reply per LF-separated piece.
//   bytes 0-1  write position (modulo 16384, all that "23" can report)
//   byte 2     bit 7 loop mode; bits 0..6 loop count (modulo 5)
//   byte 3     bit 0 interval in minutes; bit 1 firmware without correction codes and "1D";
//              bit 2 no record start; bit 3 an active interval of its own
//   byte 4     record interval number (0 is no interval)
//   byte 5     active interval number
// The first byte of a piece says how its reply is made (bits 0..1):
//   0  the rest of the piece as it is (bit 2: decoded as Shift_JIS, otherwise Latin-1);
//   1  a well-formed reply with the groups the block asks for (bit 2: trailing comma), values
//      drawn from the rest of the piece;
//   2  the same with the group count moved by the signed byte after the first;
//   3  a well-formed reply with bytes of the piece written over it (bit 2: put in) at a place
//      given by the two bytes after the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProtocolFuzzRig& rig = ProtocolFuzzRig::Instance();
    CommandZRK02001& protocol = rig.Protocol();
    rig.app.Engine().ComEntryReset();
    rig.frontend.last_window.reset();

    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const Header h = ReadHeader(input);
    ReadInformation(protocol, h);
    FuzzCheck(!rig.app.Engine().IsRunning());
    const HardStatus record = protocol.WorkingHardStatus();
    // The download runs only when the read found samples it can date (as the stop-and-download
    // result does).
    if (record[F::RecordCount].ToInteger() <= 0 || record[F::RecordStart].IsEmpty() ||
        !record[F::ActiveIntervalValue].IsNumber()) {
        return 0;
    }

    protocol.ResetCommandList(kDownload);
    protocol.AddBlockRequests();
    const FrameList frames = protocol.OutputComm();
    ReplyList replies(frames.size());
    std::vector<Sample> sent;
    bool well_formed = true;
    qsizetype start = std::min<qsizetype>(6, input.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (start >= input.size()) {
            well_formed = false;
            break;  // the engine leaves the slots of a failed run empty
        }
        qsizetype end = input.indexOf('\n', start);
        if (end < 0) {
            end = input.size();
        }
        replies[k] = MakeReply(input.sliced(start, end - start), frames[k], sent, well_formed);
        start = end + 1;
    }
    protocol.HandleReplies(replies);
    FuzzCheck(!rig.app.Engine().IsRunning());

    if (rig.frontend.last_window) {
        CheckWindow(*rig.frontend.last_window, record);
    }
    if (well_formed) {
        FuzzCheck(rig.frontend.last_window.has_value());
        CheckSamples(*rig.frontend.last_window, std::move(sent), h);
    }
    return 0;
}
