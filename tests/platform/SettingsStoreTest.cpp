// The per-user settings store, pointed at a temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SettingsStore.h"

namespace {

// Values are kept per application name; a second store over the same folder reads what the first
// wrote, and other applications' values don't mix with them.
TEST(SettingsStore, KeyedByApplicationSectionAndKeyAndSurvivesRestarts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        SettingsStore store(dir.path());
        // The fourth argument is returned for a missing key; without it the result is a null
        // string.
        EXPECT_EQ(store.Read("Varnel Controller", "Varnel Controller", "TempMode", "0"), "0");
        EXPECT_TRUE(store.Read("Varnel Controller", "MainForm", "SizeW").isNull());
        ASSERT_TRUE(store.Write("Varnel Controller", "Varnel Controller", "TempMode", "1"));
        ASSERT_TRUE(store.Write("Varnel Controller", "MainForm", "SizeW", "12000"));
        ASSERT_TRUE(store.Write("Other App", "MainForm", "SizeW", "5"));
    }
    // The first store is gone by now, so these reads come from what it left in the folder.
    SettingsStore again(dir.path());
    EXPECT_EQ(again.Read("Varnel Controller", "Varnel Controller", "TempMode"), "1");
    EXPECT_EQ(again.Read("Varnel Controller", "MainForm", "SizeW"), "12000");
    EXPECT_EQ(again.Read("Other App", "MainForm", "SizeW"), "5");
    EXPECT_TRUE(again.Read("Varnel Controller", "DataForm", "SizeW").isNull());
    // Each application has its own file inside the given folder.
    EXPECT_TRUE(QFile::exists(again.FilePath("Varnel Controller")));
    EXPECT_TRUE(again.FilePath("Varnel Controller").startsWith(dir.path()));
}

TEST(SettingsStore, UnwritableFolderReportsFailure) {
    // Folders cannot be made under /proc, so Write must report false.
    SettingsStore store("/proc/varnel-no-such-folder");
    EXPECT_FALSE(store.Write("Varnel Controller", "Varnel Controller", "TempMode", "1"));
}

}  // namespace
