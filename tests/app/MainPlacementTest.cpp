// The main window's stored placement: first start, stored values, unreadable values.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/MainPlacement.h"
#include "platform/SettingsStore.h"

namespace {

class MainPlacementTest : public testing::Test {
  protected:
    void Store(const char* key, const QString& value) {
        // ASSERT_TRUE here ends only this helper on a failed write, not the calling test.
        ASSERT_TRUE(store_.Write("Varnel Controller", "MainForm", key, value));
    }
    QString Stored(const char* key) const {
        return store_.Read("Varnel Controller", "MainForm", key);
    }

    // dir_ is declared before store_, so the temporary folder exists before the store is built on
    // its path; each test gets its own empty folder.
    QTemporaryDir dir_;
    SettingsStore store_{dir_.path()};
};

TEST_F(MainPlacementTest, FirstStartIsNinetyPercentCentred) {
    // A 1920 x 1080 pixel screen at 96 dpi, in 1/1440 inch.
    const MainPlacement p = LoadMainPlacement(store_, 28800, 16200);
    // 28800 x 0.9 = 25920 wide and 16200 x 0.9 = 14580 high, centred: left (28800 - 25920) / 2 =
    // 1440, top (16200 - 14580) / 2 = 810.
    EXPECT_DOUBLE_EQ(p.width, 25920);
    EXPECT_DOUBLE_EQ(p.height, 14580);
    EXPECT_DOUBLE_EQ(p.left, 1440);
    EXPECT_DOUBLE_EQ(p.top, 810);
    EXPECT_EQ(p, DefaultMainPlacement(28800, 16200));
}

TEST_F(MainPlacementTest, StoredValuesAreReadAndMissingOnesDefault) {
    Store("SizeW", "12000");
    Store("PosiT", "300.5");
    const MainPlacement p = LoadMainPlacement(store_, 28800, 16200);
    EXPECT_DOUBLE_EQ(p.width, 12000);
    EXPECT_DOUBLE_EQ(p.top, 300.5);
    // Each key falls back to its default on its own, so unstored height and left keep the
    // first-start values.
    EXPECT_DOUBLE_EQ(p.height, 14580);
    EXPECT_DOUBLE_EQ(p.left, 1440);
}

TEST_F(MainPlacementTest, TextsThatAreNotNumbersReadAsZero) {
    const QString texts[] = {"abc", "", "1E999"};
    for (const QString& text : texts) {
        Store("SizeW", text);
        // "1E999" overflows a double and reads as 0, like text that is no number; each pass
        // overwrites the same key.
        EXPECT_DOUBLE_EQ(LoadMainPlacement(store_, 28800, 16200).width, 0) << text.toStdString();
    }
}

TEST_F(MainPlacementTest, SavedAsSinglePrecisionTextAndReadBack) {
    const MainPlacement saved{13824.25, 9000, 0.1, -120};
    ASSERT_TRUE(SaveMainPlacement(store_, saved));
    EXPECT_EQ(Stored("SizeW"), "13824.25");
    EXPECT_EQ(Stored("SizeH"), "9000");
    EXPECT_EQ(Stored("PosiT"), "0.1");
    EXPECT_EQ(Stored("PosiL"), "-120");
    const MainPlacement read = LoadMainPlacement(store_, 28800, 16200);
    EXPECT_DOUBLE_EQ(read.width, 13824.25);
    EXPECT_DOUBLE_EQ(read.top, 0.1);
    EXPECT_DOUBLE_EQ(read.left, -120);
}

TEST_F(MainPlacementTest, UnwritableStoreReportsFailure) {
    // Nothing can be created under /proc, so the write fails and the save reports false.
    SettingsStore store("/proc/varnel-no-such-folder");
    EXPECT_FALSE(SaveMainPlacement(store, MainPlacement{1, 2, 3, 4}));
}

}  // namespace
