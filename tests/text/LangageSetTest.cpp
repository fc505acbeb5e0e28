// The text catalogue: exact texts, both languages, built texts and keys the tables do not hold.
#include <gtest/gtest.h>

#include <set>

#include "text/AddedMessages.h"
#include "text/LangageSet.h"

namespace {

// Builds the expected QString from a UTF-8 literal, so each case compares text for text.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Leading and trailing blanks, full-width and half-width characters and CR LF pairs must all come
// back exactly as written.
TEST(MessageText, ExactTextsKeepTheirSpacingAndWidth) {
    const struct {
        int key;
        const char* japanese;
        const char* english;
    } cases[] = {
        {1, "   最高", "   High"},
        {3, "   平均", "   Average"},
        {4, "  0000/00/00  ", "  0000/00/00  "},
        {5, "ｱﾌﾟﾘｹｰｼｮﾝｿﾌﾄ ﾊﾞｰｼｮﾝ", "Application soft version"},
        {6, "▲　各種設定　▲", "▲  more settings  ▲"},
        {8, "▼　各種設定　▼", "▼  more settings  ▼"},
        {10, "°Ｆ", "°F"},
        {15, "℃", "°C"},
        {16, "csvﾌｧｲﾙ(*.csv)", "csv　File　(*.csv)"},
        {17, "dd日 hh時nn分", "hh:nn the ddth"},
        {19, "Varnel 状態", "State of Varnel"},
        {20, "Varnel操作ﾊﾟﾈﾙ", "Varnel operation panel"},
        {21, "Varnel操作ﾊﾟﾈﾙ表示(&L)", "Varnel operation panel display (&L)"},
        {23, "ZRK WEB ﾍﾟｰｼﾞ(&W)", "ZRK WEB PAGE (&W)"},
        {25, "yyyy/mm/dd hh:nn:ss", "yyyy/mm/dd hh:nn:ss"},
        {29, "yyyy年mm月dd日 hh時nn分 から", "yyyy/mm/dd hh:nn:00 - "},
        {37, "ｳｨﾝﾄﾞｳの選択(&M)", "Selection of window(&M) "},
        {41, "ｸﾞﾗﾌ印刷", ""},
        {45, "ダウンロード失敗", "Download failure"},
        {61, "ポート番号を 1～16 に設定してください", "Please set the port number to 1-16"},
        {82, "記録開始／予約登録", "Record start/         Reservation registration"},
        {110, "識別番号には次の文字のみ使えます\r\n0 1 2 3 4 5 6 7 8 9",
         "The following character cannot be used for the identification number. "},
        {116, "未接続", "Unconnection"},
        {121, "yyyy年mm月dd日 ", "yyyy/mm/dd "},
        {122, "(15,000点日時)", "(15,000 point date)"},
        {123, "通信エラー", "Communication fault"},
        {125, "※リアルタイム測定は50万点で記録停止します。",
         "A real-time record does the record stop by 500,000 points. "},
        {126, "記録間隔設定", "Record interval setting"},
    };
    // Each key is checked three ways. The one-argument form must equal language 0, and language 1
    // gives the English text. Key 41's English text is expected to be empty.
    for (const auto& c : cases) {
        EXPECT_EQ(MessageText(c.key), U(c.japanese)) << c.key;
        EXPECT_EQ(MessageText(0, c.key), U(c.japanese)) << c.key;
        EXPECT_EQ(MessageText(1, c.key), U(c.english)) << c.key;
    }
}

// The scan runs from -5 to 199, which stays below the added ranges that start at 200. Keys 1 to
// 126 less 39 and 106 give 126 − 2 = 124 held keys.
TEST(MessageText, HoldsExactly124KeysAndNothingElse) {
    int held = 0;
    for (int key = -5; key < 200; ++key) {
        const bool has_text = !MessageText(key).isEmpty();
        held += has_text ? 1 : 0;
        const bool expected = key >= 1 && key <= 126 && key != 39 && key != 106;
        EXPECT_EQ(has_text, expected) << key;
        // Every English text exists too, except key 41's.
        EXPECT_EQ(!MessageText(1, key).isEmpty(), expected && key != 41) << key;
    }
    EXPECT_EQ(held, 124);
    // Languages other than 0 and 1 give empty text, even for a key that is held.
    EXPECT_TRUE(MessageText(2, 45).isEmpty());
    EXPECT_TRUE(MessageText(-1, 45).isEmpty());
    EXPECT_FALSE(MessageText(18).isEmpty());
    // Key 18 has the same text in both languages.
    EXPECT_EQ(MessageText(18), MessageText(1, 18));
}

// The texts added after the first 126 keep to their part's range, each key once, both languages.
TEST(MessageText, AddedTextsKeepToTheirRangesInBothLanguages) {
    // One table of added texts with the inclusive key range it must keep to.
    struct Table {
        std::span<const CatalogueEntry> entries;
        int first;
        int last;
    };
    const Table tables[] = {{DataWindowMessageEntries(), 200, 249},
                            {DialogMessageEntries(), 250, 299},
                            {ShellMessageEntries(), 300, 349},
                            {ReportMessageEntries(), 350, 399},
                            {OutputMessageEntries(), 400, 419}};
    // One set is shared by all the tables, so a key that appears in two different tables is caught
    // as well as one repeated inside a table.
    std::set<int> keys;
    for (const Table& table : tables) {
        for (const CatalogueEntry& entry : table.entries) {
            EXPECT_GE(entry.key, table.first);
            EXPECT_LE(entry.key, table.last);
            EXPECT_TRUE(keys.insert(entry.key).second) << "key " << entry.key << " twice";
            // The catalogue lookup must give back each entry's own text in both languages. The
            // checks that follow also rule out an empty text in the table.
            EXPECT_EQ(MessageText(entry.key), QString::fromUtf8(entry.japanese)) << entry.key;
            EXPECT_EQ(MessageText(1, entry.key), QString::fromUtf8(entry.english)) << entry.key;
            EXPECT_FALSE(MessageText(entry.key).isEmpty()) << entry.key;
            EXPECT_FALSE(MessageText(1, entry.key).isEmpty()) << entry.key;
        }
    }
    // 420 is one past the end of the last range, 400 to 419.
    EXPECT_TRUE(MessageText(420).isEmpty());
}

// A Real key matches only when its value is whole: 2.0 finds key 2 and 2.5 finds nothing. A null
// value and an empty Text both give the unset word, while Text "2" and a date are the wrong kind
// and give empty text.
TEST(StatusWord, NumericKeysTheEmptyKeyAndWrongKinds) {
    const char* japanese[] = {"秒",
                              "分",
                              "ＯＮ",
                              "ＯＦＦ",
                              "記録停止中",
                              "記録中",
                              "一時停止中",
                              "予約無し",
                              "予約登録中",
                              "正常",
                              "電圧低下",
                              "異常なし",
                              "電池異常により記録終了",
                              "ワンタイム",
                              "ループ",
                              "未ダウンロード",
                              "ダウンロード済み",
                              "点"};
    // The array is indexed by key, so entry 0 is key 0 and entry 17 is key 17.
    for (int key = 0; key <= 17; ++key) {
        EXPECT_EQ(StatusWord(key), U(japanese[key])) << key;
        EXPECT_EQ(StatusWord(FieldValue::Integer(key)), U(japanese[key])) << key;
    }
    EXPECT_EQ(StatusWord(1, 0), "Second ");
    EXPECT_EQ(StatusWord(1, 16), "Downloaded it ");
    EXPECT_EQ(StatusWord(FieldValue()), U("未設定"));
    EXPECT_EQ(StatusWord(FieldValue::Text(QString())), U("未設定"));
    EXPECT_EQ(StatusWord(1, FieldValue()), "Unsetting");
    EXPECT_EQ(StatusWord(FieldValue::Real(2.0)), U("ＯＮ"));
    // A numeric key never matches the empty key; texts and dates are keys of the wrong kind.
    EXPECT_TRUE(StatusWord(18).isEmpty());
    EXPECT_TRUE(StatusWord(-1).isEmpty());
    EXPECT_TRUE(StatusWord(FieldValue::Real(2.5)).isEmpty());
    EXPECT_TRUE(StatusWord(FieldValue::Text("2")).isEmpty());
    EXPECT_TRUE(StatusWord(FieldValue::DateTime(2)).isEmpty());
    // Language 2 is unknown and gives empty text, even for a key held in languages 0 and 1.
    EXPECT_TRUE(StatusWord(2, 0).isEmpty());
    EXPECT_TRUE(StatusWord(2, FieldValue()).isEmpty());
}

TEST(Catalogue, DataKindsColumnsLabelsAndCompany) {
    EXPECT_EQ(DataKindName(0), U("ダウンロードデータ"));
    EXPECT_EQ(DataKindName(1), U("リアルタイムデータ"));
    EXPECT_EQ(DataKindName(2), U("ファイルデータ"));
    EXPECT_TRUE(DataKindName(3).isEmpty());

    const struct {
        int key;
        const char* japanese;
        const char* english;
    } columns[] = {{0, "番号", "Number"},
                   {1, "日時", "Date"},
                   {3, "備考", "Remarks"},
                   {11, "温度[℃]", "Temperature [°C]"},
                   {12, "温度[°F]", "Temperature [°F]"},
                   {13, "湿度[%RH]", "Humidity [%RH]"},
                   {14, "露点[℃]", "Dew point [°C]"},
                   {15, "露点[°F]", "Dew point [°F]"}};
    for (const auto& c : columns) {
        EXPECT_EQ(ColumnTitle(c.key), U(c.japanese));
        EXPECT_EQ(ColumnTitle(0, c.key), U(c.japanese));
        EXPECT_EQ(ColumnTitle(1, c.key), U(c.english));
    }
    // The gaps between the listed column keys, and the keys just outside them, have no title.
    for (int key : {-1, 2, 4, 5, 6, 7, 8, 9, 10, 16}) {
        EXPECT_TRUE(ColumnTitle(key).isEmpty()) << key;
    }
    EXPECT_TRUE(ColumnTitle(2, 11).isEmpty());

    EXPECT_EQ(InfoFieldLabel(0), U("識別番号"));
    EXPECT_EQ(InfoFieldLabel(6), U("ﾌｧｰﾑｳｪｱﾊﾞｰｼﾞｮﾝ"));
    EXPECT_EQ(InfoFieldLabel(18), U("記録間隔"));
    // Some labels share a text: 3 with 18, and 9 with 17. In English, 13 shares with 15.
    EXPECT_EQ(InfoFieldLabel(3), InfoFieldLabel(18));
    EXPECT_EQ(InfoFieldLabel(17), U("記録開始日時"));
    EXPECT_EQ(InfoFieldLabel(9), InfoFieldLabel(17));
    EXPECT_EQ(InfoFieldLabel(12), U("上限温度"));
    EXPECT_EQ(InfoFieldLabel(1, 12), "Temp Alarm (Max)");
    EXPECT_EQ(InfoFieldLabel(1, 13), InfoFieldLabel(1, 15));
    EXPECT_EQ(InfoFieldLabel(20), U("予約"));
    EXPECT_TRUE(InfoFieldLabel(21).isEmpty());
    EXPECT_TRUE(InfoFieldLabel(3, 0).isEmpty());

    EXPECT_EQ(CompanyName(), U("ソレル分析株式会社"));
    // The language is expected to be 0 here, since this test sets none.
    EXPECT_EQ(CurrentLanguage(), 0);
}

// The reasons a data file did not read: keys 0..12, both languages, and the same "%1" (a limit)
// in both or in neither, so no language says a limit the other leaves out.
TEST(ReadFailureText, ThirteenKeysInBothLanguages) {
    // The scan reaches one key past each end, so -1 and 13 must be empty in both languages.
    for (int key = -1; key <= 13; ++key) {
        const bool held = key >= 0 && key <= 12;
        const QString japanese = ReadFailureText(0, key);
        const QString english = ReadFailureText(1, key);
        EXPECT_EQ(!japanese.isEmpty(), held) << key;
        EXPECT_EQ(!english.isEmpty(), held) << key;
        EXPECT_EQ(japanese.contains(u"%1"), english.contains(u"%1")) << key;
    }
    EXPECT_EQ(ReadFailureText(0, 12), U("値が数として大きすぎます"));
    EXPECT_EQ(ReadFailureText(1, 12), "a value is too large to be a number");
    EXPECT_TRUE(ReadFailureText(2, 12).isEmpty());
    // FileLineText puts the line number into the language's own pattern.
    EXPECT_EQ(FileLineText(0, 12), U("12 行目"));
    EXPECT_EQ(FileLineText(1, 12), "line 12");
}

}  // namespace
