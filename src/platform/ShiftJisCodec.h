// ShiftJisCodec: text to and from the Japanese ANSI code page (code page 932, Shift_JIS with the
// Windows extensions), as data files and frames use it. A character the code page cannot hold is
// written as "?"; "～" (U+FF5E) is 81 60 as on Windows.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

QByteArray EncodeShiftJis(QStringView text);
// Bytes that form no character decode to U+FFFD each; nothing after them is lost.
QString DecodeShiftJis(QByteArrayView bytes);
