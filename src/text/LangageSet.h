// LangageSet: every text the user sees, looked up by number, in Japanese (in force) and English.
// Every lookup is a pure function; a key the table does not hold, or a key of the wrong kind,
// gives the empty text.
#pragma once

#include <QString>

#include "common/FieldValue.h"
#include "text/MessageId.h"

enum class Language : int { Japanese = 0, English = 1 };

// The language in force: always Japanese (0).
int CurrentLanguage();

// Captions, menu items, messages and format patterns, keys 1..126, and the texts added after
// them (AddedMessages.h).
QString MessageText(int key);
QString MessageText(int language, int key);

// Words for logger state values, keys 0..17; the empty value gives "未設定".
QString StatusWord(int key);
QString StatusWord(const FieldValue& key);
QString StatusWord(int language, int key);
QString StatusWord(int language, const FieldValue& key);

// Names of the kinds of data, keys 0..2 (downloaded, real-time, file).
QString DataKindName(int key);

// Titles of list and file columns, keys 0, 1, 3 and 11..15.
QString ColumnTitle(int key);
QString ColumnTitle(int language, int key);

// Labels of logger information fields, keys 0..20.
QString InfoFieldLabel(int key);
QString InfoFieldLabel(int language, int key);

QString CompanyName();

// Why a data file could not be read, keys 0..12 in the order of the reader's failures (not
// readable, too large, too many lines, empty, no title line, too many columns, no date column,
// no value column, no sample line, too many values, date missing, not a date, value not finite).
// The texts of the limits hold the limit as "%1".
QString ReadFailureText(int language, int key);
// Where in a data file a failure was found: "line 12" / "12 行目".
QString FileLineText(int language, qint64 line);

// The catalogue text of a named message.
QString MessageText(MessageId id);
