// Real-time measurement: one temperature and humidity reading per request, decoded, corrected
// and handed to the measuring window.
#include "common/TempMode.h"
#include "convert/Sensirion.h"
#include "convert/SorelCorrectionModule.h"
#include "link/CommandControl.h"
#include "platform/Clock.h"
#include "protocol/CommandZRK02001.h"
#include "protocol/ProtocolHost.h"
#include "protocol/RealTimeWindow.h"
#include "protocol/ReplyText.h"

// Only the replies to codes 31 and 32 are read, found at their codes' positions in command_codes_.
// A missing reply reads as an empty string.
std::optional<std::vector<DataChannel>> CommandZRK02001::DecodeRealTime(
    const ReplyList& replies) const {
    std::optional<std::uint32_t> sot;
    std::optional<std::uint32_t> sorh;
    for (qsizetype i = 0; i < command_codes_.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QString reply = k < replies.size() ? replies[k] : QString();
        if (command_codes_[i] == u"31") {
            sot = MeasurementReading(reply);
        } else if (command_codes_[i] == u"32") {
            sorh = MeasurementReading(reply);
        }
    }
    // Both readings must be present and fit in 16 bits before they are narrowed to int for
    // DecodeSample.
    if (!sot || !sorh || *sot > 0xFFFF || *sorh > 0xFFFF) {
        return std::nullopt;
    }
    const SENSIRION::DecodedSample s =
        SENSIRION::DecodeSample(static_cast<int>(*sot), static_cast<int>(*sorh));
    // Only the temperature goes through the correction line. Humidity and dew point come from the
    // decoder unchanged, apart from rounding.
    const double corrected = correction_.ApplyCorrection(s.temperature_c);
    const double humidity = RoundToHundredths(s.humidity);
    // Fahrenheit temperature is converted from the corrected °C value, then rounded to hundredths.
    // The dew point uses the decoder's own °F value.
    if (host_.GetTempMode() == kFahrenheit) {
        return std::vector<DataChannel>{
            {kKindTemperatureF, {RoundToHundredths(CelsiusToFahrenheit(corrected))}},
            {kKindHumidity, {humidity}},
            {kKindDewPointF, {RoundToHundredths(s.dew_point_f)}}};
    }
    return std::vector<DataChannel>{{kKindTemperatureC, {RoundToHundredths(corrected)}},
                                    {kKindHumidity, {humidity}},
                                    {kKindDewPointC, {RoundToHundredths(s.dew_point_c)}}};
}

// With no measuring window, or readings that cannot be decoded, the replies are dropped without a
// message.
void CommandZRK02001::RealTimeResult(const ReplyList& replies) {
    RealTimeWindow* window = host_.RealDataForm();
    if (window == nullptr) {
        return;
    }
    // The reply check has made sure both readings are numbers.
    const auto channels = DecodeRealTime(replies);
    if (!channels) {
        return;
    }
    // One clock reading dates every channel of this sample.
    const double now = host_.GetClock().NowDayNumber();
    // The first sample builds a whole data set with one date, mark 1 and a copy of the working
    // record. Every later sample only appends values and a date.
    if (current_operation_ == kRealTimeFirst) {
        DataSet data;
        data.channels = *channels;
        data.dates = {now};
        data.marks = {1};
        data.data_form_type = kRealTimeData;
        data.hard_stat = hard_status_;
        window->AllDataSet(data);
    } else {
        window->OneDataSet(*channels, now);
    }
}

// Returns false outside a real-time operation, or when there is no window, or when the window
// declines. The caller then handles the failure as for any operation.
bool CommandZRK02001::RealTimeGap(const QString& why) {
    if (current_operation_ != kRealTimeFirst && current_operation_ != kRealTimeNext) {
        return false;
    }
    RealTimeWindow* window = host_.RealDataForm();
    if (window == nullptr || !window->RideOutFailedMeasurement(why)) {
        return false;
    }
    // The rest of the failed list goes, so that the next measurement finds the engine idle.
    host_.Engine().ComEntryReset();
    // True means the failure is absorbed as a gap: nothing is shown and nothing ends.
    return true;
}
