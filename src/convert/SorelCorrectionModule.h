// SorelCorrectionModule: the logger's two-point temperature correction, a straight line through
// (measured 5 °C point → reference) and (measured 45 °C point → reference).
#pragma once

#include <array>
#include <span>

class SorelCorrectionModule {
  public:
    // Read values: 0 reference at 5 °C, 1 reference at 45 °C, 2 measured at 5 °C, 3 measured at
    // 45 °C. Fewer than four values are extended with 0; more than four are cut.
    void SetReadValues(std::span<const double> values);
    std::array<double, 4> ReadValues() const { return read_values_; }

    // Gain and offset from the read values; the identity when they give no usable line.
    void ComputeCorrection();
    // Back to the identity with all read values 0 (a new logger, nothing read yet).
    void Reset();

    double ApplyCorrection(double celsius) const { return celsius * gain_ + offset_; }
    double RemoveCorrection(double celsius) const { return (celsius - offset_) / gain_; }

    double Gain() const { return gain_; }
    double Offset() const { return offset_; }

  private:
    std::array<double, 4> read_values_{};
    double gain_ = 1.0;
    double offset_ = 0.0;
};
