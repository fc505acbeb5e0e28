// The end-of-file check of a PDF.
#include "print/PdfCheck.h"

#include <cctype>

bool IsWholePdf(const QByteArray& bytes) {
    if (!bytes.startsWith("%PDF-")) {
        return false;
    }
    qsizetype end = bytes.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(bytes[end - 1]))) {
        --end;
    }
    static constexpr char kEof[] = "%%EOF";
    const qsizetype eof = end - (qsizetype(sizeof kEof) - 1);
    if (eof < 0 || bytes.mid(eof, qsizetype(sizeof kEof) - 1) != kEof) {
        return false;
    }
    // The last "startxref" before the end, then the offset it gives.
    const qsizetype start = bytes.lastIndexOf("startxref", eof);
    if (start < 0) {
        return false;
    }
    const QByteArray offset_text = bytes.mid(start + 9, eof - start - 9).trimmed();
    bool ok = false;
    const qlonglong offset = offset_text.toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= start) {
        return false;
    }
    // A cross-reference table, or an object holding a cross-reference stream.
    const QByteArray at = bytes.mid(static_cast<qsizetype>(offset), 32);
    return at.startsWith("xref") ||
           (!at.isEmpty() && std::isdigit(static_cast<unsigned char>(at[0])) &&
            at.contains(" obj"));
}
