// Names for the catalogue messages that code decides on (not only shows): what a result means,
// which question is asked, which message ends a chain. Texts only shown keep their number.
#pragma once

enum class MessageId : int {
    NoDownloadData = 44,    // "ダウンロードデータはありません"
    DownloadFailed = 45,    // "ダウンロード失敗"
    DownloadQuestion = 43,  // "ダウンロードしますか？"
    PortOutOfRange = 61,    // "ポート番号を 1～16 に設定してください"
    NeverDownloaded = 69,   // "一度もダウンロードしていないデータがあります"
    StartLosesData = 79,    // "記録を開始すると以前のデータは失われます"
    RetryQuestion = 87,     // "再試行しますか？"
    SettingDone = 101,      // "設定しました"
    CannotCommunicate = 107,     // "通信を開始できませんでした"
    ReplaceBattery = 108,        // "電池を交換してください"
    IdentificationDigits = 110,  // "識別番号には次の文字のみ使えます" + the digits
    NotConnected = 116,          // "未接続"
    CommunicationError = 123,    // "通信エラー"
    RealTimeLimitReached = 124,  // "リアルタイム測定を終了します"
};

// News: what the system says when something went through (or ended as it should), as opposed
// to a failure.
constexpr bool IsNews(MessageId id) {
    return id == MessageId::SettingDone || id == MessageId::RealTimeLimitReached;
}

inline int ToKey(MessageId id) {
    return static_cast<int>(id);
}
