// The tagged field value and the information record built from it.
#include <gtest/gtest.h>

#include "common/FieldValue.h"
#include "common/HardStatus.h"

namespace {

// Integer 2 equals Real 2.0, so numeric kinds compare by value. Text and DateTime never equal a
// number of the same value. ToInteger truncates toward zero (-3.9 gives -3) and gives 0 for 1e300.
TEST(FieldValue, EmptyTextIsEmptyAndKindsCompareByValue) {
    EXPECT_TRUE(FieldValue().IsEmpty());
    EXPECT_TRUE(FieldValue::Text(QString()).IsEmpty());
    EXPECT_EQ(FieldValue::Text(QString()), FieldValue());
    EXPECT_EQ(FieldValue::Integer(2), FieldValue::Real(2.0));
    EXPECT_NE(FieldValue::Integer(0), FieldValue());
    EXPECT_NE(FieldValue::Text("2"), FieldValue::Integer(2));
    EXPECT_NE(FieldValue::DateTime(2.0), FieldValue::Real(2.0));
    EXPECT_EQ(FieldValue::Real(-3.9).ToInteger(), -3);
    EXPECT_EQ(FieldValue::Real(1e300).ToInteger(), 0);
}

// The fields can be reached by name or by index: ModelName is index 0 and FirmwareNumber is 33.
// Asking for name 34, past the last field, gives an empty string.
TEST(HardStatus, ThirtyFourNamedFieldsClearedToEmpty) {
    HardStatus record;
    record[HardStatusField::ModelName] = FieldValue::Text("VRN10-TH");
    record[HardStatusField::FirmwareNumber] = FieldValue::Real(2.0);
    EXPECT_EQ(record[std::size_t{0}].text(), "VRN10-TH");
    EXPECT_EQ(record[std::size_t{33}].ToReal(), 2.0);
    EXPECT_STREQ(HardStatusFieldName(17), "RecognitionName");
    EXPECT_STREQ(HardStatusFieldName(33), "FirmwareNumber");
    EXPECT_STREQ(HardStatusFieldName(34), "");
    record.Clear();
    for (std::size_t i = 0; i < kHardStatusFieldCount; ++i) {
        EXPECT_TRUE(record[i].IsEmpty()) << i;
    }
}

}  // namespace
