// The catalogue's texts for why an output could not be written (keys 400..419), Japanese and
// English, and the message that puts a failure and its reason together.
#include <QString>
#include <array>

#include "text/AddedMessages.h"
#include "text/LangageSet.h"
#include "text/OutputMessages.h"

namespace {

// Problems other than None, Other and NoReader are found by counting up from this key.
constexpr int kFirstKey = 400;
// This entry holds only %1, so the text is the system's words alone in either language.
constexpr int kSystemWordsKey = 409;
constexpr int kFailureWithReasonKey = 410;
// NoReader is looked up by this key rather than by counting from kFirstKey.
constexpr int kNoReaderKey = 411;

constexpr std::array kEntries = {
    CatalogueEntry{400, "出力先が読み込むファイルと同じです", "the output is the file being read"},
    CatalogueEntry{401, "フォルダです", "it is a folder"},
    CatalogueEntry{402, "フォルダがありません", "the folder does not exist"},
    CatalogueEntry{403, "書き込む権限がありません", "no permission to write there"},
    CatalogueEntry{404, "読み取り専用のディスクです", "the disk is read-only"},
    CatalogueEntry{405, "ディスクがいっぱいです", "disk full"},
    CatalogueEntry{406, "ファイルの大きさの上限を超えました", "the file size limit was reached"},
    CatalogueEntry{407, "出力先が閉じられました", "the output was closed"},
    CatalogueEntry{408, "書いた内容が完全ではありません", "what was written is not complete"},
    // Anything else: %1 is the system's own words.
    CatalogueEntry{409, "%1", "%1"},
    // %1 the failure, %2 why.
    CatalogueEntry{410, "%1（%2）", "%1: %2"},
    CatalogueEntry{411, "読み出すプログラムがありません（FIFO）",
                   "no program reads from it (a FIFO)"},
};

}  // namespace

std::span<const CatalogueEntry> OutputMessageEntries() {
    return kEntries;
}

QString OutputProblemText(int language, OutputProblem problem, int error_number) {
    // None gives the empty text.
    if (problem == OutputProblem::None) {
        return QString();
    }
    if (problem == OutputProblem::Other) {
        // An error number of 0 is replaced by -1, for which qt_error_string reports the current
        // errno instead.
        return MessageText(language, kSystemWordsKey)
            .arg(error_number != 0 ? qt_error_string(error_number) : qt_error_string(-1));
    }
    if (problem == OutputProblem::NoReader) {
        return MessageText(language, kNoReaderKey);
    }
    // An enum value n reads key 399 + n: a problem whose value is 1 reads key 400, and one whose
    // value is 9 reads 408.
    return MessageText(language, kFirstKey + static_cast<int>(problem) - 1);
}

QString OutputProblemText(OutputProblem problem, int error_number) {
    return OutputProblemText(CurrentLanguage(), problem, error_number);
}

QString FailureWithReason(int language, const QString& failure, const QString& reason) {
    // An empty reason returns the failure alone, without the brackets or colon of key 410.
    if (reason.isEmpty()) {
        return failure;
    }
    // With the English pattern, "Save failed" and "disk full" give "Save failed: disk full".
    return MessageText(language, kFailureWithReasonKey).arg(failure, reason);
}

// This uses the language in force, so the reason comes in the Japanese full-width brackets.
QString FailureWithReason(const QString& failure, const QString& reason) {
    return FailureWithReason(CurrentLanguage(), failure, reason);
}
