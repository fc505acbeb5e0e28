// Two-point correction line.
#include "convert/SorelCorrectionModule.h"

#include <algorithm>
#include <cmath>

void SorelCorrectionModule::SetReadValues(std::span<const double> values) {
    read_values_.fill(0.0);
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 4), read_values_.begin());
    ComputeCorrection();
}

void SorelCorrectionModule::ComputeCorrection() {
    const double gain = (read_values_[1] - read_values_[0]) / (read_values_[3] - read_values_[2]);
    const double offset = read_values_[0] - gain * read_values_[2];
    // Equal measured values, missing values or values that are not numbers give no line. A gain
    // of 0 is refused too: RemoveCorrection would divide by it.
    if (!std::isfinite(gain) || !std::isfinite(offset) || gain == 0.0) {
        gain_ = 1.0;
        offset_ = 0.0;
        return;
    }
    gain_ = gain;
    offset_ = offset;
}

void SorelCorrectionModule::Reset() {
    read_values_.fill(0.0);
    gain_ = 1.0;
    offset_ = 0.0;
}
