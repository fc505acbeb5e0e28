// A finished PDF checked before it replaces anything: a file cut short by a full disk, or left
// without its end by a failed write, has no trailer and must not be put in place of a good one.
#pragma once

#include <QByteArray>

// True when the bytes begin as a PDF and end with its trailer: "startxref", the offset of a
// cross-reference section (a table or a stream object) that lies within the file, and "%%EOF".
bool IsWholePdf(const QByteArray& bytes);
