// The main window's stored size and position (section "MainForm" of the settings store), in
// 1/1440 inch, with the first-start placement: 90 % of the screen each way, centred.
#pragma once

class SettingsStore;

struct MainPlacement {
    double width = 0;
    double height = 0;
    double top = 0;
    double left = 0;

    bool operator==(const MainPlacement&) const = default;
};

// 0.9 of the screen's width and height, centred on the screen.
MainPlacement DefaultMainPlacement(double screen_width, double screen_height);

// Each of "SizeW", "SizeH", "PosiT", "PosiL" as stored (a text that is not a number reads as
// 0), or its first-start value when absent.
MainPlacement LoadMainPlacement(const SettingsStore& store, double screen_width,
                                double screen_height);

// Writes the four keys as the decimal text of a single-precision number. False when the store
// could not be written.
bool SaveMainPlacement(SettingsStore& store, const MainPlacement& placement);
