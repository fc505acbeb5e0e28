// Lookups of the text catalogue. Texts with the product name are built at each call.
#include "text/LangageSet.h"

#include <array>
#include <span>

#include "common/Identity.h"
#include "text/AddedMessages.h"
#include "text/MessageTable.h"

namespace {

// Keys run 0..17 without gaps, which is the range the FieldValue overload of StatusWord checks
// before looking up.
constexpr std::array kStatusWords = {
    CatalogueEntry{0, "秒", "Second "},
    CatalogueEntry{1, "分", "Minute"},
    CatalogueEntry{2, "ＯＮ", "ON"},
    CatalogueEntry{3, "ＯＦＦ", "OFF"},
    CatalogueEntry{4, "記録停止中", "The record is stopping "},
    CatalogueEntry{5, "記録中", "Be recording "},
    CatalogueEntry{6, "一時停止中", "It is stopping temporarily"},
    CatalogueEntry{7, "予約無し", "There is no reservation "},
    CatalogueEntry{8, "予約登録中", "It is reserving it"},
    CatalogueEntry{9, "正常", "Normality"},
    CatalogueEntry{10, "電圧低下", "Voltage decrease"},
    CatalogueEntry{11, "異常なし", "Abnormality none"},
    CatalogueEntry{12, "電池異常により記録終了", "Abnormal termination of battery"},
    CatalogueEntry{13, "ワンタイム", "One time"},
    CatalogueEntry{14, "ループ", "Loop"},
    CatalogueEntry{15, "未ダウンロード", "Undownload"},
    CatalogueEntry{16, "ダウンロード済み", "Downloaded it "},
    CatalogueEntry{17, "点", "Point"},
};
// The word for a field that holds no value (the empty-text key).
constexpr CatalogueEntry kUnsetWord{-1, "未設定", "Unsetting"};

constexpr std::array kDataKindNames = {
    CatalogueEntry{0, "ダウンロードデータ", "Download data"},
    CatalogueEntry{1, "リアルタイムデータ", "Realtime data"},
    CatalogueEntry{2, "ファイルデータ", "File data"},
};

// Keys 2 and 4..10 are absent, so ColumnTitle gives the empty text for them.
constexpr std::array kColumnTitles = {
    CatalogueEntry{0, "番号", "Number"},
    CatalogueEntry{1, "日時", "Date"},
    CatalogueEntry{3, "備考", "Remarks"},
    CatalogueEntry{11, "温度[℃]", "Temperature [°C]"},
    CatalogueEntry{12, "温度[°F]", "Temperature [°F]"},
    CatalogueEntry{13, "湿度[%RH]", "Humidity [%RH]"},
    CatalogueEntry{14, "露点[℃]", "Dew point [°C]"},
    CatalogueEntry{15, "露点[°F]", "Dew point [°F]"},
};

// Keys 3 and 18, and 9 and 17, share their texts; 12 and 13 reuse the English alarm texts.
constexpr std::array kInfoFieldLabels = {
    CatalogueEntry{0, "識別番号", "Identification number"},
    CatalogueEntry{1, "先頭記録日時", "First record date"},
    CatalogueEntry{2, "最終記録日時", "Final record date"},
    CatalogueEntry{3, "記録間隔", "Record interval"},
    CatalogueEntry{4, "記録点数", "Record point"},
    CatalogueEntry{5, "機種名", "Model name"},
    CatalogueEntry{6, "ﾌｧｰﾑｳｪｱﾊﾞｰｼﾞｮﾝ", "Firmware version"},
    CatalogueEntry{7, "動作状態", "State of operation"},
    CatalogueEntry{8, "電池電圧", "Voltage of battery"},
    CatalogueEntry{9, "記録開始日時", "Record start date"},
    CatalogueEntry{10, "記録モード", "Record mode"},
    CatalogueEntry{11, "アラーム", "Alarm"},
    CatalogueEntry{12, "上限温度", "Temp Alarm (Max)"},
    CatalogueEntry{13, "下限温度", "Temp Alarm (Min)"},
    CatalogueEntry{14, "アラーム上限温度", "Temp Alarm (Max)"},
    CatalogueEntry{15, "アラーム下限温度", "Temp Alarm (Min)"},
    CatalogueEntry{16, "ループ回数", "Loop frequency"},
    CatalogueEntry{17, "記録開始日時", "Record start date"},
    CatalogueEntry{18, "記録間隔", "Record interval"},
    CatalogueEntry{19, "時計", "Clock"},
    CatalogueEntry{20, "予約", "Reservation"},
};

// Why a data file did not read, in the reader's order of failures.
constexpr std::array kReadFailures = {
    CatalogueEntry{0, "ファイルがないか、読み取れません", "the file is missing or cannot be read"},
    CatalogueEntry{1, "ファイルが %1 MB を超えています", "the file is larger than %1 MB"},
    CatalogueEntry{2, "行数が %1 行を超えています", "the file has more than %1 lines"},
    CatalogueEntry{3, "ファイルが空です", "the file is empty"},
    CatalogueEntry{4, "タイトル行（番号と日時の列名がある行）がありません",
                   "no title line (a line with the Number and Date titles)"},
    CatalogueEntry{5, "列の数が %1 を超えています", "more than %1 columns"},
    CatalogueEntry{6, "日時の列がありません", "no date column"},
    CatalogueEntry{7, "温度・湿度・露点の列がありません",
                   "no temperature, humidity or dew point column"},
    CatalogueEntry{8, "タイトル行の後にデータの行がありません",
                   "no sample line after the title line"},
    CatalogueEntry{9, "値の数（列の数×行数）が %1 を超えています",
                   "more than %1 values (columns times lines)"},
    CatalogueEntry{10, "日時がありません", "the date is missing"},
    CatalogueEntry{11, "日時が日付ではありません", "the date is not a date"},
    CatalogueEntry{12, "値が数として大きすぎます", "a value is too large to be a number"},
};

// The place of a failure in a data file; %1 is the line number.
constexpr CatalogueEntry kFileLine{0, "%1 行目", "line %1"};

// CompanyName shows it in the language in force.
constexpr CatalogueEntry kCompanyName{0, "ソレル分析株式会社", "Sorel Analytical Corporation"};

// The maker's web site, the same in both languages.
constexpr const char* kMakerWebAddress = "https://www.sorel-analytical.example/varnel/";

// The entry's bytes are read as UTF-8. A language number other than the two known ones gives the
// empty text.
QString TextOf(const CatalogueEntry& entry, int language) {
    switch (language) {
        case static_cast<int>(Language::Japanese):
            return QString::fromUtf8(entry.japanese);
        case static_cast<int>(Language::English):
            return QString::fromUtf8(entry.english);
        default:
            return QString();
    }
}

// The scan is linear and the first entry with the key wins. A missing key and an entry whose text
// is empty both give the empty text, so callers cannot tell them apart.
QString Lookup(std::span<const CatalogueEntry> table, int language, int key) {
    for (const CatalogueEntry& entry : table) {
        if (entry.key == key) {
            return TextOf(entry, language);
        }
    }
    return QString();
}

// Entries 18 to 21 and 110 are not plain table rows.
QString BuiltMessage(int language, int key) {
    // Any language other than Japanese takes the English wording here. MessageText calls this only
    // after IsLanguage has passed.
    const bool japanese = language == static_cast<int>(Language::Japanese);
    // The product name is read on every call, even for keys 18 and 110 that do not use it, so the
    // name shown is its value at the time of the call.
    const QString product = ProductName();
    switch (key) {
        case 18:
            // Key 18 is the same Latin-1 text in both languages.
            return QString::fromLatin1(kMakerWebAddress);
        case 19:
            // The Japanese wording puts the product name first and the English one puts it last,
            // after "State of ".
            return japanese ? product + QStringLiteral(" 状態")
                            : QStringLiteral("State of ") + product;
        case 20:
            return japanese ? product + QStringLiteral("操作ﾊﾟﾈﾙ")
                            : product + QStringLiteral(" operation panel");
        case 21:
            return japanese ? product + QStringLiteral("操作ﾊﾟﾈﾙ表示(&L)")
                            : product + QStringLiteral(" operation panel display (&L)");
        case 110:
            // The Japanese text of entry 110 holds a CRLF line break.
            return japanese
                       ? QStringLiteral("識別番号には次の文字のみ使えます\r\n0 1 2 3 4 5 6 7 8 9")
                       : QStringLiteral(
                             "The following character cannot be used for the identification "
                             "number. ");
        default:
            return QString();
    }
}

bool IsLanguage(int language) {
    return language == static_cast<int>(Language::Japanese) ||
           language == static_cast<int>(Language::English);
}

}  // namespace

// This always returns 0, so every overload without a language argument gives the Japanese text.
int CurrentLanguage() {
    return static_cast<int>(Language::Japanese);
}

QString MessageText(int key) {
    return MessageText(CurrentLanguage(), key);
}

QString MessageText(MessageId id) {
    return MessageText(ToKey(id));
}

QString MessageText(int language, int key) {
    // An unknown language gives the empty text before any table is searched, which also keeps
    // BuiltMessage from taking its English branch for it.
    if (!IsLanguage(language)) {
        return QString();
    }
    // The built keys are checked first, so a table entry with key 18..21 or 110 would never be
    // reached.
    if (key == 18 || (key >= 19 && key <= 21) || key == 110) {
        return BuiltMessage(language, key);
    }
    // Tables are searched in this order and the first non-empty text wins. A key held by two
    // tables comes from the earlier one, and an entry with empty text falls through to the next
    // table.
    for (const auto table :
         {FixedMessageEntries(), DataWindowMessageEntries(), DialogMessageEntries(),
          ShellMessageEntries(), ReportMessageEntries(), OutputMessageEntries()}) {
        const QString text = Lookup(table, language, key);
        if (!text.isEmpty()) {
            return text;
        }
    }
    return QString();
}

QString StatusWord(int key) {
    return StatusWord(CurrentLanguage(), key);
}

QString StatusWord(const FieldValue& key) {
    return StatusWord(CurrentLanguage(), key);
}

// This looks only in the status table, so a key outside 0..17 gives the empty text.
QString StatusWord(int language, int key) {
    return Lookup(kStatusWords, language, key);
}

QString StatusWord(int language, const FieldValue& key) {
    // An empty value gives the unset word, and any kind other than empty, integer or real gives
    // the empty text.
    switch (key.kind()) {
        case FieldValue::Kind::Empty:
            return TextOf(kUnsetWord, language);
        case FieldValue::Kind::Integer: {
            const std::int64_t k = key.ToInteger();
            // The bounds are checked on the 64-bit value before it is narrowed to int, so a large
            // key cannot wrap into 0..17.
            return k >= 0 && k <= 17 ? StatusWord(language, static_cast<int>(k)) : QString();
        }
        case FieldValue::Kind::Real: {
            // A real key matches only when it equals a whole-number key.
            const double r = key.ToReal();
            // Out-of-range and NaN values become -1, which no status key holds. 3.0 gives key 3,
            // while 3.5 truncates to 3, fails the equality and gives the empty text.
            const auto k = static_cast<int>(r >= 0 && r <= 17 ? r : -1);
            return static_cast<double>(k) == r ? StatusWord(language, k) : QString();
        }
        default:
            return QString();
    }
}

// There is no overload that takes a language: the lookup always uses the language in force.
QString DataKindName(int key) {
    return Lookup(kDataKindNames, CurrentLanguage(), key);
}

QString ColumnTitle(int key) {
    return ColumnTitle(CurrentLanguage(), key);
}

QString ColumnTitle(int language, int key) {
    return Lookup(kColumnTitles, language, key);
}

QString InfoFieldLabel(int key) {
    return InfoFieldLabel(CurrentLanguage(), key);
}

QString InfoFieldLabel(int language, int key) {
    return Lookup(kInfoFieldLabels, language, key);
}

QString CompanyName() {
    return TextOf(kCompanyName, CurrentLanguage());
}

QString ReadFailureText(int language, int key) {
    return Lookup(kReadFailures, language, key);
}

// The language is checked only by TextOf: an unknown one gives an empty pattern, and arg then has
// no %1 to fill.
QString FileLineText(int language, qint64 line) {
    return TextOf(kFileLine, language).arg(line);
}
