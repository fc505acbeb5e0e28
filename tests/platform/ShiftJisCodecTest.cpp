// Code page 932: exact bytes, the round trip of every catalogue text, and "?" for what the code
// page cannot hold.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/ShiftJisCodec.h"
#include "text/LangageSet.h"

namespace {

// Two languages, keys 0 to 130 for four kinds of text, the field-value status word, data kind
// names 0 to 2 and the company name; keys with no text are removed.
QStringList AllCatalogueTexts() {
    QStringList texts;
    for (int language : {0, 1}) {
        for (int key = 0; key <= 130; ++key) {
            texts << MessageText(language, key) << StatusWord(language, key)
                  << ColumnTitle(language, key) << InfoFieldLabel(language, key);
        }
        texts << StatusWord(language, FieldValue());
    }
    for (int key = 0; key <= 2; ++key) {
        texts << DataKindName(key);
    }
    texts << CompanyName();
    texts.removeAll(QString());
    return texts;
}

// Each pair is checked both ways: encoding gives the bytes, and decoding them gives the text back.
TEST(ShiftJisCodec, ExactBytes) {
    const struct {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"温度[℃]", QByteArray("\x89\xB7\x93\x78[\x81\x8E]")},
        {"～", QByteArray("\x81\x60")},
        {"ｱﾌﾟ", QByteArray("\xB1\xCC\xDF")},
        {"°Ｆ", QByteArray("\x81\x8B\x82\x65")},
        {"番号,日時", QByteArray("\x94\xD4\x8D\x86,\x93\xFA\x8E\x9E")},
        {"abc 12.5\r\n", QByteArray("abc 12.5\r\n")},
        // Windows' table: backslash and tilde are themselves, control codes map straight through.
        {"\\~\x1A\x1C\x7F温", QByteArray("\\~\x1A\x1C\x7F\x89\xB7")},
        {"＼－￠", QByteArray("\x81\x5F\x81\x7C\x81\x91")},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(EncodeShiftJis(text), c.bytes) << c.text;
        EXPECT_EQ(DecodeShiftJis(c.bytes), text) << c.text;
    }
}

TEST(ShiftJisCodec, EveryCatalogueTextRoundTrips) {
    const QStringList texts = AllCatalogueTexts();
    // More than 300 texts shows the catalogue functions really returned texts.
    ASSERT_GT(texts.size(), 300);
    for (const QString& text : texts) {
        const QByteArray bytes = EncodeShiftJis(text);
        // Every "?" in the bytes must come from the text itself, so no character failed to
        // convert.
        EXPECT_EQ(bytes.count('?'), text.count(u'?')) << text.toStdString();
        EXPECT_EQ(DecodeShiftJis(bytes), text) << text.toStdString();
    }
}

TEST(ShiftJisCodec, UnconvertibleCharactersBecomeQuestionMarks) {
    // The euro sign, the emoji (a surrogate pair) and the lone surrogate each become one "?", so a
    // pair counts as one character.
    const QString text = QString::fromUtf8("a€b😀c") + QChar(0xD800) + QStringLiteral("d");
    EXPECT_EQ(EncodeShiftJis(text), QByteArray("a?b?c?d"));
    // Two emoji give two marks, and the kanji after an unconvertible character still encode in
    // full.
    EXPECT_EQ(EncodeShiftJis(QString::fromUtf8("€温度😀😀")), QByteArray("?\x89\xB7\x93\x78??"));
}

TEST(ShiftJisCodec, InvalidBytesDecodeWithoutLoss) {
    // A byte that forms no character becomes U+FFFD and never swallows the text after it.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("ab\x81"), QStringLiteral("ab\uFFFD")},
        {QByteArray("a\x81 b"), QStringLiteral("a\uFFFD b")},
        {QByteArray("a\xFF"
                    "b"),
         QStringLiteral("a\uFFFDb")},
        {QByteArray("a\x1A"
                    "b"),
         QStringLiteral("a\u001Ab")},
    };
    // The bytes are shown in hex because they don't print as text.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeShiftJis(c.bytes), c.text) << c.bytes.toHex().toStdString();
    }
}

}  // namespace
