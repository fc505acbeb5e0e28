// The stored temperature unit.
#include "app/TempModeSetting.h"

#include <QString>

#include "common/Identity.h"
#include "common/LeadingNumber.h"
#include "common/TempMode.h"
#include "platform/SettingsStore.h"

namespace {

// Key under which the unit is stored, in the section named by AppTitle() for both the application
// and the section argument.
const QString kTempModeKey = QStringLiteral("TempMode");

}  // namespace

std::uint8_t TempModeSetting::GetTempMode() const {
    const QString stored =
        settings_.Read(AppTitle(), AppTitle(), kTempModeKey, QStringLiteral("0"));
    // Stored text is turned into a number and rounded half to even, so "1.4" gives 1 (Fahrenheit)
    // while "1.5" gives 2 and "0.5" gives 0 (both Celsius).
    const double rounded = RoundHalfEven(LeadingNumber(stored));
    // Only a value that rounds to exactly 1 is Fahrenheit; 0, 2, negatives and unreadable text all
    // read as Celsius.
    return rounded == 1.0 ? kFahrenheit : kCelsius;
}

bool TempModeSetting::SaveTempMode(std::uint8_t value) {
    // Read before writing so the announcement depends on what is read back, not on the raw value
    // passed in.
    const std::uint8_t before = GetTempMode();
    if (!settings_.Write(AppTitle(), AppTitle(), kTempModeKey, QString::number(value))) {
        return false;
    }
    // The comparison uses the value as read back. Saving 7 while Celsius is stored reads back as
    // Celsius, so no change is announced.
    if (GetTempMode() != before) {
        Q_EMIT TempModeChanged(GetTempMode());
    }
    return true;
}
