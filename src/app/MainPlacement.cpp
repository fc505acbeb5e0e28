// Reading and writing the main window's placement.
#include "app/MainPlacement.h"

#include <QString>

#include "common/Identity.h"
#include "platform/SettingsStore.h"

namespace {

// All four keys live in this one section, under the settings area named by AppTitle(), so loading
// and saving both go through the same section and application name.
const QString kSection = QStringLiteral("MainForm");

double ReadNumber(const SettingsStore& store, const QString& key, double default_value) {
    return store.ReadNumber(AppTitle(), kSection, key, default_value);
}

// The value is narrowed to float, then written with at most 7 significant digits in the shorter of
// fixed or exponent form; 12345.678 becomes "12345.68".
QString SingleText(double value) {
    return QString::number(static_cast<float>(value), 'g', 7);
}

}  // namespace

// Worked example: a 20000 x 12000 screen gives width 18000 and height 10800, top (12000 - 10800) /
// 2 = 600 and left (20000 - 18000) / 2 = 1000.
MainPlacement DefaultMainPlacement(double screen_width, double screen_height) {
    MainPlacement p;
    p.width = 0.9 * screen_width;
    p.height = 0.9 * screen_height;
    p.top = (screen_height - p.height) / 2;
    p.left = (screen_width - p.width) / 2;
    return p;
}

MainPlacement LoadMainPlacement(const SettingsStore& store, double screen_width,
                                double screen_height) {
    // The defaults are taken key by key, so a store that holds only some of the keys yields a mix
    // of stored and first-start values.
    const MainPlacement d = DefaultMainPlacement(screen_width, screen_height);
    MainPlacement p;
    p.width = ReadNumber(store, QStringLiteral("SizeW"), d.width);
    p.height = ReadNumber(store, QStringLiteral("SizeH"), d.height);
    p.top = ReadNumber(store, QStringLiteral("PosiT"), d.top);
    p.left = ReadNumber(store, QStringLiteral("PosiL"), d.left);
    return p;
}

bool SaveMainPlacement(SettingsStore& store, const MainPlacement& placement) {
    const QString app = AppTitle();
    // Each later write sits left of &&, so it runs even after an earlier failure; ok ends false if
    // any of the four writes failed.
    bool ok = store.Write(app, kSection, QStringLiteral("SizeW"), SingleText(placement.width));
    ok = store.Write(app, kSection, QStringLiteral("SizeH"), SingleText(placement.height)) && ok;
    ok = store.Write(app, kSection, QStringLiteral("PosiT"), SingleText(placement.top)) && ok;
    ok = store.Write(app, kSection, QStringLiteral("PosiL"), SingleText(placement.left)) && ok;
    return ok;
}
