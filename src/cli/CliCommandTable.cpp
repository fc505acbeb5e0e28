// The commands of varnel-cli in one table: each command's name, how it runs, how the overview
// (varnel-cli --help) lists it and its own help (varnel-cli COMMAND --help), in English and in
// Japanese. The dispatch, the overview and every command's help are made from it.
#include <QStringList>
#include <cstring>

#include "cli/CliCommands.h"
#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"

namespace CliCommands {

namespace {

// The commands, in the order the overview lists them.
const Command kCommands[] = {
    {
        .name = "info",
        .on_logger = [](CliSession& s, const CliDeviceOptions&,
                        const QStringList& a) { return Info(s, a); },
        .synopsis = "info [--json]",
        .summary = {"the logger's state", "ロガーの状態"},
        .help = {"varnel-cli [device options] info [--json]\n"
                 "  Reads the logger and prints its state as the operation panel lists it.\n"
                 "  --json   the state as one JSON object (named states, ISO 8601 dates, seconds)",
                 "varnel-cli [装置オプション] info [--json]\n"
                 "  ロガーを読み、操作パネルの一覧と同じ状態を表示します。\n"
                 "  --json   状態を 1 つの JSON オブジェクトで（状態名、ISO 8601 の日時、秒）"},
    },
    {
        .name = "download",
        .on_logger = [](CliSession& s, const CliDeviceOptions& d,
                        const QStringList& a) { return Download(s, a, d.port_path); },
        .synopsis = "download -o FILE.csv [--json]",
        .summary = {"download the recorded samples", "記録データのダウンロード"},
        .help =
            {"varnel-cli [device options] download -o FILE.csv [--json]\n"
             "  Stops the recording, downloads the recorded samples, marks them downloaded in the\n"
             "  logger and writes them as a data file (Shift_JIS, CR LF).\n"
             "  --json   print a JSON summary: file, samples, dates, per column max/min/average",
             "varnel-cli [装置オプション] download -o FILE.csv [--json]\n"
             "  記録を停止して記録データをダウンロードし、ロガーにダウンロード済みと記録して\n"
             "  データファイル（Shift_JIS、CR LF）に書きます。\n"
             "  --json   JSON の要約: ファイル、点数、日時、列ごとの最高・最低・平均"},
    },
    {
        .name = "start",
        .on_logger = [](CliSession& s, const CliDeviceOptions&,
                        const QStringList& a) { return Start(s, a, false); },
        .synopsis = "start ...",
        .summary = {"start recording now", "今すぐ記録開始"},
        .help =
            {"varnel-cli [device options] start --id NNNN --mode once|loop --interval 10s|5m\n"
             "                                  [--upper-alarm off|T] [--lower-alarm off|T] [-o "
             "FILE.csv]\n"
             "  Sets the clock, identification number (digits, at most 4), record mode, "
             "alarms and\n"
             "  interval (2s..59s or 1m..240m) and starts recording now. T is a limit in the\n"
             "  temperature unit of the desktop program's setting. When the logger holds "
             "data never\n"
             "  downloaded, the program asks first: --yes downloads it instead of starting (to -o\n"
             "  FILE.csv, or to the proposed file name), --no starts anyway.",
             "varnel-cli [装置オプション] start --id NNNN --mode once|loop --interval 10s|5m\n"
             "                                  [--upper-alarm off|T] [--lower-alarm off|T] [-o "
             "FILE.csv]\n"
             "  時計、識別番号（数字 4 桁まで）、記録モード、アラーム、記録間隔（2s～59s か\n"
             "  1m～240m）を設定して今すぐ記録を開始します。T はデスクトッププログラムの温度表示\n"
             "  設定の単位での限度です。一度もダウンロードしていないデータがあるときは先に尋ね\n"
             "  ます: --yes は開始せずにダウンロードし（-o FILE.csv か提案のファイル名へ）、"
             "--no は\n"
             "  そのまま開始します。"},
    },
    {
        .name = "reserve",
        .on_logger = [](CliSession& s, const CliDeviceOptions&,
                        const QStringList& a) { return Start(s, a, true); },
        .synopsis = "reserve --at ... ...",
        .summary = {"start recording at a set time", "指定の日時に記録開始"},
        .help =
            {"varnel-cli [device options] reserve --at \"YYYY-MM-DD hh:mm\" --id NNNN --mode "
             "once|loop\n"
             "                                    --interval 10s|5m [--upper-alarm off|T]\n"
             "                                    [--lower-alarm off|T] [-o FILE.csv]\n"
             "  As start, but the recording starts at the given time (from the next minute up to\n"
             "  about one month ahead).",
             "varnel-cli [装置オプション] reserve --at \"YYYY-MM-DD hh:mm\" --id NNNN --mode "
             "once|loop\n"
             "                                    --interval 10s|5m [--upper-alarm off|T]\n"
             "                                    [--lower-alarm off|T] [-o FILE.csv]\n"
             "  start と同じですが、記録は指定の日時（次の分から約 1 か月先まで）に始まります。"},
    },
    {
        .name = "stop",
        .on_logger = [](CliSession& s, const CliDeviceOptions&,
                        const QStringList& a) { return Stop(s, a); },
        .synopsis = "stop",
        .summary = {"stop recording or cancel a reservation", "記録の停止か予約の取り消し"},
        .help = {"varnel-cli [device options] stop\n"
                 "  Stops a recording, or cancels a pending reservation, and reads the logger.",
                 "varnel-cli [装置オプション] stop\n"
                 "  記録を停止するか予約を取り消し、ロガーを読みます。"},
    },
    {
        .name = "set-clock",
        .on_logger = [](CliSession& s, const CliDeviceOptions&,
                        const QStringList& a) { return SetClock(s, a); },
        .synopsis = "set-clock",
        .summary = {},  // listed without one
        .shares_line = true,
        .help = {"varnel-cli [device options] set-clock\n"
                 "  Sets the logger clock to this PC's time.",
                 "varnel-cli [装置オプション] set-clock\n"
                 "  ロガーの時計をこの PC の時刻に合わせます。"},
    },
    {
        .name = "set-id",
        .on_logger = [](CliSession& s, const CliDeviceOptions&,
                        const QStringList& a) { return SetId(s, a); },
        .synopsis = "set-id NNNN",
        .summary = {},  // listed without one
        .shares_line = true,
        .help =
            {"varnel-cli [device options] set-id NNNN\n"
             "  Sets the identification number (digits, at most 4).",
             "varnel-cli [装置オプション] set-id NNNN\n  識別番号（数字 4 桁まで）を設定します。"},
    },
    {
        .name = "set-mode",
        .on_logger = [](CliSession& s, const CliDeviceOptions&,
                        const QStringList& a) { return SetMode(s, a); },
        .synopsis = "set-mode once|loop",
        .summary = {},  // listed without one
        .shares_line = true,
        .help = {"varnel-cli [device options] set-mode once|loop\n"
                 "  Sets the record mode of the next recording.",
                 "varnel-cli [装置オプション] set-mode once|loop\n"
                 "  次の記録の記録モードを設定します。"},
    },
    {
        .name = "set-interval",
        .on_logger = [](CliSession& s, const CliDeviceOptions&,
                        const QStringList& a) { return SetInterval(s, a); },
        .synopsis = "set-interval 10s|5m",
        .summary = {},  // listed without one
        .help = {"varnel-cli [device options] set-interval 10s|5m\n"
                 "  Sets the recording interval alone (firmware above 0.01).",
                 "varnel-cli [装置オプション] set-interval 10s|5m\n"
                 "  記録間隔だけを設定します（ファームウェア 0.01 より後）。"},
    },
    {
        .name = "realtime",
        .on_logger = [](CliSession& s, const CliDeviceOptions& d,
                        const QStringList& a) { return RealTime(s, a, d.port_path); },
        .synopsis =
            "realtime --interval 10s [--count N] -o FILE.csv | --format csv|jsonl|influx [-o -]",
        .summary = {},  // listed without one
        .help =
            {"varnel-cli [device options] realtime --interval 10s|5m [--count N]\n"
             "                                     -o FILE.csv | --format csv|jsonl|influx [-o "
             "-|FILE.csv]\n"
             "                                     [--give-up-after 10m] [--json]\n"
             "  Measures every interval until N samples (at most 500000) or Ctrl-C.\n"
             "  -o FILE.csv  writes the samples taken as a data file at the end\n"
             "  --format F   also writes each sample to standard output the moment it is taken:\n"
             "               csv     the data file's sample line\n"
             "               jsonl   one JSON object per line\n"
             "               influx  InfluxDB line protocol, nanosecond time\n"
             "               -o - (or no -o) writes no file. When the reader of the output goes\n"
             "               away (a closed pipe), the measurement ends at once with status 0.\n"
             "  --give-up-after D\n"
             "               when the logger stops answering, keeps asking and marks the gap in\n"
             "               the data (the next sample starts a new segment); ends with status 1\n"
             "               once it has not answered for D (1s..1440m, such as 30s or 10m;\n"
             "               default 10m). Unplugging the logger ends the run at once.\n"
             "  --json       a JSON summary of the samples (on standard error while streaming)\n"
             "  A change of the computer's clock neither stops nor hurries the measurement: it is\n"
             "  said on standard error, and the first sample after it starts a new segment.",
             "varnel-cli [装置オプション] realtime --interval 10s|5m [--count N]\n"
             "                                     -o FILE.csv | --format csv|jsonl|influx [-o "
             "-|FILE.csv]\n"
             "                                     [--give-up-after 10m] [--json]\n"
             "  N 点（最大 500000）か Ctrl-C まで、記録間隔ごとに測定します。\n"
             "  -o FILE.csv  終了時に測定値をデータファイルに書きます\n"
             "  --format F   測定値を取るたびに標準出力にも書きます:\n"
             "               csv     データファイルの測定値の行\n"
             "               jsonl   1 行に 1 つの JSON オブジェクト\n"
             "               influx  InfluxDB のラインプロトコル（ナノ秒の時刻）\n"
             "               -o -（または -o なし）ではファイルを書きません。出力の読み手が\n"
             "               いなくなると（パイプが閉じると）、測定はすぐに終了ステータス 0 で\n"
             "               終わります。\n"
             "  --give-up-after D\n"
             "               ロガーが応答しなくなっても問い合わせを続け、途切れたことをデータに\n"
             "               記します（次の測定値から新しい区間）。D の間（1s～1440m、30s や 10m\n"
             "               など。既定 10m）応答がなければ終了ステータス 1 "
             "で終わります。ロガーを\n"
             "               抜くとすぐに終わります。\n"
             "  --json       測定値の JSON の要約（ストリーム中は標準エラー出力へ）\n"
             "  コンピューターの時計が変更されても測定は止まらず、速まりもしません。変更は\n"
             "  標準エラー出力に表示し、変更後の最初の測定値から新しい区間になります。"},
    },
    {
        .name = "inspect",
        .alone = [](const CliDeviceOptions&, const QStringList& a) { return Inspect(a); },
        .synopsis = "inspect FILE.csv [--json]",
        .summary = {"information and statistics of a data file", "データファイルの情報と統計"},
        .help =
            {"varnel-cli inspect FILE.csv [--json] [limit options]\n"
             "  Reads a data file and prints its information, its columns and per column the\n"
             "  maximum, minimum and average.\n"
             "  --json   the same as a JSON summary, as download --json prints it, "
             "with the figures\n"
             "           of the report: time and share above, below and within the limits,\n"
             "           excursions, standard deviation, mean kinetic temperature, verdict\n"
             "  Limit options: as for report.\n"
             "  A file that does not read fails with its cause and line (--json: \"error\").",
             "varnel-cli inspect FILE.csv [--json] [限度のオプション]\n"
             "  データファイルを読み、その情報、列、列ごとの最高・最低・平均を表示します。\n"
             "  --json   同じ内容を download --json と同じ JSON の要約で。レポートの数値（限度を\n"
             "           超えた・下回った・範囲内の時間と割合、逸脱、標準偏差、平均動的温度、\n"
             "           判定）も加えます\n"
             "  限度のオプション: report と同じです。\n"
             "  読めないファイルは理由と行を示して失敗します（--json では \"error\" "
             "オブジェクト）。"},
    },
    {
        .name = "report",
        .alone = [](const CliDeviceOptions&, const QStringList& a) { return Report(a); },
        .lays_out_text = true,
        .synopsis = "report FILE.csv -o REPORT.pdf [--upper T] [--lower T] ...",
        .summary = {"temperature-record report", "温度記録レポート（PDF）"},
        .help =
            {"varnel-cli report FILE.csv -o REPORT.pdf [--upper T] [--lower T]\n"
             "                  [--humidity-upper H] [--humidity-lower H] [--delta-h KJ]\n"
             "                  [--title TEXT]\n"
             "  Writes the temperature-record report of a data file as an A4 PDF: the period, per\n"
             "  channel the limits, extremes, average, standard deviation, mean kinetic "
             "temperature,\n"
             "  the time above, below and within the limits, the excursions and the verdict, and\n"
             "  the graphs with the limit lines. The file appears whole or not at all.\n"
             "  --upper T, --lower T    limits of the temperature channels, in the file's unit\n"
             "  --humidity-upper H, --humidity-lower H   limits of the humidity channel, %RH\n"
             "  --delta-h KJ            activation energy of the mean kinetic temperature, kJ/mol\n"
             "                          (default 83.144)\n"
             "  --title TEXT            the report's title\n"
             "  Exit status 0 when written, 1 when the file does not read or the report cannot be\n"
             "  written, 2 on a usage error.",
             "varnel-cli report FILE.csv -o REPORT.pdf [--upper T] [--lower T]\n"
             "                  [--humidity-upper H] [--humidity-lower H] [--delta-h KJ]\n"
             "                  [--title TEXT]\n"
             "  データファイルの温度記録レポートを A4 の PDF に書きます: 期間、チャンネルごとの\n"
             "  限度、最高・最低、平均、標準偏差、平均動的温度、限度を超えた・下回った・範囲内の\n"
             "  "
             "時間、逸脱、判定、限度の線を引いたグラフ。ファイルは完全に書けたときだけ現れます。\n"
             "  --upper T, --lower T    温度の限度（ファイルの単位で）\n"
             "  --humidity-upper H, --humidity-lower H   湿度の限度（%RH）\n"
             "  --delta-h KJ            平均動的温度の活性化エネルギー kJ/mol（既定 83.144）\n"
             "  --title TEXT            レポートの表題\n"
             "  終了ステータス: 書けたとき 0、ファイルを読めないかレポートを書けないとき 1、\n"
             "  使い方の誤り 2。"},
    },
    {
        .name = "recover",
        .alone = [](const CliDeviceOptions&, const QStringList& a) { return Recover(a); },
        .synopsis = "recover -o FILE.csv [--json]",
        .summary = {"recover a real-time run that did not end normally",
                    "中断したリアルタイム測定の復元"},
        .help =
            {"varnel-cli recover -o FILE.csv [--json]\n"
             "  Writes the samples of a real-time run that did not end normally (the program was\n"
             "  killed, the machine went down) as a data file, from the journal every run keeps "
             "in\n"
             "  $XDG_STATE_HOME/varnel-controller (~/.local/state/varnel-controller), and removes\n"
             "  the journal. With several runs left, the oldest is written and the command says "
             "how\n"
             "  many remain; runs still going on in other programs are left alone. A journal that\n"
             "  cannot be read whole is set aside, not written.\n"
             "  --json   print a JSON summary, as download --json prints it",
             "varnel-cli recover -o FILE.csv [--json]\n"
             "  "
             "正常に終わらなかったリアルタイム測定（プログラムの強制終了、停電など）の測定値を、\n"
             "  測定ごとに "
             "$XDG_STATE_HOME/varnel-controller（~/.local/state/varnel-controller）に\n"
             "  "
             "残す記録からデータファイルに書き、記録を削除します。復元できる測定が複数あるときは\n"
             "  "
             "最も古いものを書き、残りの数を表示します。他のプログラムで測定中の記録には触れませ\n"
             "  ん。全体を読めない記録は書かずに別名で残します。\n"
             "  --json   download --json と同じ JSON の要約を表示します"},
    },
    {
        .name = "doctor",
        .alone =
            [](const CliDeviceOptions& d, const QStringList& a) {
                // The doctor command finishes standard output after running and before returning,
                // whatever status Doctor gives.
                const int status = Doctor(d, a);
                FinishStandardOutput();
                return status;
            },
        .synopsis = "doctor",
        .summary = {"diagnose the connection and name the fixes", "接続の問題の診断と対処"},
        .help =
            {"varnel-cli [device options] doctor\n"
             "  Lists the FTDI bridges the system sees, whether you may open each one's serial\n"
             "  device and USB node (and which group or udev rule grants it), whether the udev "
             "rule\n"
             "  is installed, whether brltty or ModemManager would take the port, and whether a\n"
             "  logger answers; each problem with the command that fixes it. Nothing is changed.\n"
             "  Exit status 0 when nothing is a problem, 1 otherwise.",
             "varnel-cli [装置オプション] doctor\n"
             "  システムに見える FTDI ブリッジ、それぞれのシリアルデバイスと USB ノードを開く権限\n"
             "  （どのグループか udev ルールで開けるか）、udev ルールのインストール、brltty や\n"
             "  ModemManager がポートを取らないか、ロガーが応答するかを確認し、問題ごとに直す\n"
             "  コマンドを示します。何も変更しません。問題がなければ終了ステータス 0、あれば 1。"},
    },
};

// CliLanguage::Say chooses between the English and the Japanese text of a pair.
QString Said(const SaidText& text) {
    return CliLanguage::Say(text.english, text.japanese);
}

// The overview's lines of the commands. A summary starts in this column after its synopsis, or
// two spaces after a synopsis that reaches it.
constexpr qsizetype kSummaryColumn = 30;

// Builds the command lines of the overview in table order. Commands with shares_line collect their
// synopses on a pending line, so set-clock, set-id and set-mode join set-interval as "set-clock |
// set-id NNNN | set-mode once|loop | set-interval 10s|5m". set-interval has no summary, so that
// line has none. Text from a sharing command shows only once a later command without shares_line
// ends the line.
QString CommandLines() {
    QString lines;
    QString line;
    for (const Command& c : kCommands) {
        // The synopsis is appended to whatever earlier sharing commands have left on the pending
        // line.
        line += QString::fromUtf8(c.synopsis);
        // The separator is appended and the line is kept open for the next command's synopsis.
        if (c.shares_line) {
            line += QStringLiteral(" | ");
            continue;
        }
        // A command whose summary is empty ({}) gets a line with its synopsis alone. "download -o
        // FILE.csv [--json]" is 29 characters, so it is padded to 30 and its summary starts in
        // column 30. The report synopsis is longer than 30, so two spaces separate it from its
        // summary.
        if (c.summary.english != nullptr) {
            line = (line.size() < kSummaryColumn ? line.leftJustified(kSummaryColumn)
                                                 : line + QStringLiteral("  ")) +
                   Said(c.summary);
        }
        // Every command line is indented by two spaces under the "Commands:" heading and ends with
        // a newline.
        lines += QStringLiteral("  ") + line + u'\n';
        // The next command starts a new line.
        line.clear();
    }
    return lines;
}

}  // namespace

// Returns a view of the static table, valid for the whole run and in overview order.
std::span<const Command> AllCommands() {
    return kCommands;
}

// The lookup is exact and case-sensitive, and the first matching entry is returned; an unknown
// name gives nullptr.
const Command* FindCommand(QStringView name) {
    for (const Command& c : kCommands) {
        // Table names are plain ASCII literals and are compared as Latin-1 text against the given
        // name.
        if (name == QLatin1StringView(c.name)) {
            return &c;
        }
    }
    return nullptr;
}

// Compares raw C strings, so no Qt string is built. Of the listed commands, only report sets
// lays_out_text, so only "report" gives true; unknown names give false.
bool NeedsGuiApplication(const char* name) {
    for (const Command& c : kCommands) {
        if (std::strcmp(name, c.name) == 0) {
            return c.lays_out_text;
        }
    }
    return false;
}

// The overview is the header in the chosen language, then the generated command lines, then the
// footer with the exit statuses. Both the header and the footer go through Say, so they follow the
// same language setting.
QString Usage() {
    return CliLanguage::Say(
               "Usage: varnel-cli [--sim-bus DIR | --port PATH] [--wait SECONDS] [--yes | --no]\n"
               "                  [--lang ja|en] COMMAND [ARGS]\n"
               "\n"
               "Drives a VRN10-TH temperature and humidity logger from a terminal.\n"
               "\n"
               "Device options:\n"
               "  (default)        watch the USB bus until a logger is connected and read\n"
               "  --sim-bus DIR    watch a simulated bus (see varnel-logger-sim --help) instead\n"
               "  --port PATH      talk to the logger on this serial device directly\n"
               "  --wait SECONDS   how long to wait for the logger (default 10)\n"
               "  --yes, --no      answer the program's questions (without either, a question "
               "fails)\n"
               "  --lang ja|en     language of the messages (default: the locale, from LC_ALL,\n"
               "                   LC_MESSAGES or LANG; Japanese for ja*, English otherwise)\n"
               "\n"
               "Commands:\n",
               "使い方: varnel-cli [--sim-bus DIR | --port PATH] [--wait 秒数] [--yes | --no] "
               "[--lang ja|en] コマンド [引数]\n"
               "\n"
               "VRN10-TH 温湿度ロガーを端末から操作します。\n"
               "\n"
               "装置オプション:\n"
               "  （既定）         ロガーが接続され読み取れるまで USB バスを監視します\n"
               "  --sim-bus DIR    代わりに模擬バスを監視します（varnel-logger-sim --help "
               "を参照）\n"
               "  --port PATH      このシリアルデバイスのロガーと直接通信します\n"
               "  --wait 秒数      ロガーを待つ時間（既定 10）\n"
               "  --yes, --no      プログラムの質問への答え（どちらもないと質問は失敗になります）\n"
               "  --lang ja|en     メッセージの言語（既定はロケール: LC_ALL、LC_MESSAGES、LANG）\n"
               "\n"
               "コマンド:\n") +
           CommandLines() +
           CliLanguage::Say(
               "\n"
               "'varnel-cli COMMAND --help' describes one command.\n"
               "Exit status: 0 success, 1 failure (the program's message on standard error),\n"
               "2 usage error.",
               "\n"
               "'varnel-cli コマンド --help' で各コマンドを説明します。\n"
               "終了ステータス: 0 成功、1 失敗（プログラムのメッセージは標準エラー出力に）、\n"
               "2 使い方の誤り。");
}

// The help for one command in the chosen language.
QString CommandUsage(const QString& command) {
    const Command* c = FindCommand(command);
    // An unknown command name gets the whole overview instead of an error.
    return c != nullptr ? Said(c->help) : Usage();
}

}  // namespace CliCommands
