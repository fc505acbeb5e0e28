// The main window: caption and a picture of it.
#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "support/Screenshot.h"

namespace {

TEST(MainForm, CaptionIsTitleAndVersion) {
    MainForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Varnel Controller v2.00");
    EXPECT_TRUE(SaveScreenshot(form, "MainForm"));
}

}  // namespace
