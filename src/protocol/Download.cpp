// Download of recorded samples: time stamps from the read, block requests, checking and joining
// the blocks, putting a wrapped memory back into time order, decoding, and the hand-over to a
// new data window.
#include "common/TempMode.h"
#include "convert/Sensirion.h"
#include "convert/SorelCorrectionModule.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/ProtocolHost.h"
#include "protocol/ReplyText.h"

namespace {

// One minute and one second as fractions of a day, to 15 significant digits.
constexpr double kMinuteStep = 6.94444444444446E-04;
constexpr double kSecondStep = 1.15740740740741E-05;

int HexDigit(char16_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Four hexadecimal digits at p; -1 when any is not a digit.
int Hex4(const QChar* p) {
    int value = 0;
    for (int k = 0; k < 4; ++k) {
        const int digit = HexDigit(p[k].unicode());
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

// The first and last record numbers a block frame asks for ("21 SSSSEEEE\r").
bool BlockRange(const QByteArray& frame, int& first, int& last) {
    const QString text = QString::fromLatin1(frame);
    if (text.size() < 11) {
        return false;
    }
    first = Hex4(text.constData() + 3);
    last = Hex4(text.constData() + 7);
    return first >= 1 && last >= first;
}

}  // namespace

void DownloadArrays::Resize(std::size_t n) {
    for (auto* v : {&raw_temperature, &raw_humidity}) {
        v->assign(n, 0);
        v->shrink_to_fit();
    }
    for (auto* v :
         {&dates, &humidity, &temperature_c, &dew_point_c, &temperature_f, &dew_point_f}) {
        v->assign(n, 0.0);
        v->shrink_to_fit();
    }
    marks.assign(n, 0);
    marks.shrink_to_fit();
}

void CommandZRK02001::PrepareTimeStamps() {
    using F = HardStatusField;
    HardStatus& r = hard_status_;
    if (r[F::ActiveIntervalValue].IsEmpty()) {
        r[F::ActiveIntervalValue] = r[F::IntervalValue];
        r[F::ActiveIntervalUnit] = r[F::IntervalUnit];
    }
    const std::int64_t n = CountOf(r[F::RecordCount]);
    download_.Resize(static_cast<std::size_t>(n));
    if (n == 0 || r[F::RecordStart].IsEmpty() || !r[F::ActiveIntervalValue].IsNumber()) {
        return;
    }
    const bool minutes =
        r[F::ActiveIntervalUnit].IsNumber() && r[F::ActiveIntervalUnit].ToReal() == 1;
    const double step = r[F::ActiveIntervalValue].ToReal() * (minutes ? kMinuteStep : kSecondStep);
    const double start = r[F::RecordStart].ToReal();
    // Samples written since the recording started; the last sample is the one before that.
    std::int64_t total = CountOf(r[F::WritePosition]) + kMemorySamples * CountOf(r[F::LoopCount]);
    for (std::int64_t i = n; i >= 1; --i) {
        --total;
        download_.dates[static_cast<std::size_t>(i - 1)] =
            start + step * static_cast<double>(total);
        download_.marks[static_cast<std::size_t>(i - 1)] = 0;
    }
    download_.marks[0] = 1;
    r[F::FirstRecordTime] = FieldValue::DateTime(download_.dates.front());
    r[F::LastRecordTime] = FieldValue::DateTime(download_.dates.back());
}

bool CommandZRK02001::AssembleDownload(const ReplyList& replies) {
    const std::int64_t n = CountOf(hard_status_[HardStatusField::RecordCount]);
    std::vector<std::uint16_t> temperature;
    std::vector<std::uint16_t> humidity;
    temperature.reserve(static_cast<std::size_t>(n));
    humidity.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < command_codes_.size(); ++i) {
        if (command_codes_[i] != u"21") {
            continue;
        }
        const auto k = static_cast<std::size_t>(i);
        const QString reply = k < replies.size() ? replies[k] : QString();
        if (!reply.contains(QStringLiteral("21 ")) || !reply.contains(u'\r')) {
            return false;
        }
        QString field = DataField(reply);
        const qsizetype cr = field.indexOf(u'\r');
        if (cr >= 0) {
            field.truncate(cr);
        }
        // Every group is exactly eight hexadecimal digits and the block holds exactly the
        // samples it was asked for: a ",," or a short block followed by a long one would shift
        // samples against their time stamps.
        int first = 0;
        int last = 0;
        if (k >= output_comm_.size() || !BlockRange(output_comm_[k], first, last)) {
            return false;
        }
        const qsizetype groups = last - first + 1;
        const qsizetype expected = groups * 9 - 1;  // groups and the commas between them
        if (field.size() != expected && !(field.size() == expected + 1 && field.endsWith(u','))) {
            return false;
        }
        const QChar* p = field.constData();
        for (qsizetype g = 0; g < groups; ++g, p += 9) {
            const int t = Hex4(p);
            const int h = Hex4(p + 4);
            if (t < 0 || h < 0 || (g + 1 < groups && p[8] != u',')) {
                return false;
            }
            temperature.push_back(static_cast<std::uint16_t>(t));
            humidity.push_back(static_cast<std::uint16_t>(h));
        }
    }
    if (static_cast<std::int64_t>(temperature.size()) != n) {
        return false;
    }
    download_.raw_temperature = UnrollRing(temperature);
    download_.raw_humidity = UnrollRing(humidity);
    return true;
}

template <typename T>
std::vector<T> CommandZRK02001::UnrollRing(const std::vector<T>& memory) const {
    const std::int64_t loops = hard_status_[HardStatusField::LoopCount].ToInteger();
    const std::int64_t position = hard_status_[HardStatusField::WritePosition].ToInteger();
    if (loops <= 0 || position >= kMemorySamples || position < 0 ||
        memory.size() != static_cast<std::size_t>(kMemorySamples)) {
        return memory;
    }
    // The oldest sample, the one after the write position, comes first.
    std::vector<T> ordered;
    ordered.reserve(memory.size());
    ordered.insert(ordered.end(), memory.begin() + position, memory.end());
    ordered.insert(ordered.end(), memory.begin(), memory.begin() + position);
    return ordered;
}

template std::vector<std::uint16_t> CommandZRK02001::UnrollRing(
    const std::vector<std::uint16_t>&) const;

void CommandZRK02001::DecodeDownload() {
    DownloadArrays& d = download_;
    const std::size_t n = std::min(d.raw_temperature.size(), d.dates.size());
    for (std::size_t i = 0; i < n; ++i) {
        const SENSIRION::DecodedSample s =
            SENSIRION::DecodeSample(d.raw_temperature[i], d.raw_humidity[i]);
        // Humidity and dew point keep the values from the uncorrected temperature.
        const double corrected = correction_.ApplyCorrection(s.temperature_c);
        d.humidity[i] = RoundToHundredths(s.humidity);
        d.temperature_c[i] = RoundToHundredths(corrected);
        d.dew_point_c[i] = RoundToHundredths(s.dew_point_c);
        d.temperature_f[i] = RoundToHundredths(CelsiusToFahrenheit(corrected));
        d.dew_point_f[i] = RoundToHundredths(s.dew_point_f);
    }
}

void CommandZRK02001::HandOverDownload() {
    DecodeDownload();
    DataSet data;
    if (host_.GetTempMode() == kFahrenheit) {
        data.channels = {{kKindTemperatureF, std::move(download_.temperature_f)},
                         {kKindHumidity, std::move(download_.humidity)},
                         {kKindDewPointF, std::move(download_.dew_point_f)}};
    } else {
        data.channels = {{kKindTemperatureC, std::move(download_.temperature_c)},
                         {kKindHumidity, std::move(download_.humidity)},
                         {kKindDewPointC, std::move(download_.dew_point_c)}};
    }
    data.dates = std::move(download_.dates);
    data.marks = std::move(download_.marks);
    data.data_form_type = kDownloadedData;
    // The window shows the interval its time stamps were made with.
    data.hard_stat = hard_status_;
    data.hard_stat[HardStatusField::IntervalValue] =
        hard_status_[HardStatusField::ActiveIntervalValue];
    data.hard_stat[HardStatusField::IntervalUnit] =
        hard_status_[HardStatusField::ActiveIntervalUnit];
    download_.Resize(0);
    host_.OpenDataWindow(data);
    host_.EndProgress();
}
