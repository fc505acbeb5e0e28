// Reply text readers.
#include "protocol/ReplyText.h"

#include <QRegularExpression>

// Only U+0020 is trimmed. For " A 00A3\r" the trimmed text is "A 00A3\r", its first blank is at 1
// and no other follows, so the field is "00A3\r".
QString DataField(const QString& reply) {
    // Only blanks are trimmed: the CR at the end stays part of the field.
    qsizetype start = 0;
    qsizetype end = reply.size();
    while (start < end && reply[start] == u' ') {
        ++start;
    }
    while (end > start && reply[end - 1] == u' ') {
        --end;
    }
    const QString trimmed = reply.mid(start, end - start);
    const qsizetype blank = trimmed.indexOf(u' ');
    if (blank < 0) {
        return trimmed;
    }
    const qsizetype next = trimmed.indexOf(u' ', blank + 1);
    // A length of -1 takes the rest of the text when no second blank follows.
    return trimmed.mid(blank + 1, next < 0 ? -1 : next - blank - 1);
}

std::optional<std::uint32_t> MeasurementReading(const QString& reply) {
    QStringView trimmed(reply);
    while (!trimmed.isEmpty() && trimmed.front() == u' ') {
        trimmed = trimmed.mid(1);
    }
    while (!trimmed.isEmpty() && trimmed.back() == u' ') {
        trimmed.chop(1);
    }
    // The check is made here because DataField returns the whole text when it has no blank, and
    // that text would otherwise be read as a number.
    if (!trimmed.contains(u' ')) {
        return std::nullopt;
    }
    const QString field = DataField(reply);
    const qsizetype cr = field.indexOf(u'\r');
    // For "R 00FF\r" the field is "00FF\r", the CR sits at 4, and "00FF" reads as 255.
    return HexValue(QStringView(field).left(cr < 0 ? field.size() : cr));
}

QString Mid(const QString& text, qsizetype p, qsizetype n) {
    // p is 1-based: p of 1 starts at the first character, and a p of 0 or one past the end gives
    // the empty text.
    if (p < 1 || p > text.size()) {
        return QString();
    }
    return text.mid(p - 1, n);
}

std::optional<std::uint32_t> HexValue(QStringView text) {
    // At most eight digits keep value*16+digit within 32 bits, since "FFFFFFFF" is the largest
    // such text.
    if (text.isEmpty() || text.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        std::uint32_t digit = 0;
        if (u >= '0' && u <= '9') {
            digit = u - '0';
        } else if (u >= 'A' && u <= 'F') {
            digit = u - 'A' + 10;
        } else if (u >= 'a' && u <= 'f') {
            digit = u - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

QString Hex(std::uint32_t value, int width) {
    // The width is a minimum: Hex(255, 4) gives "00FF", but Hex(0x12345, 4) keeps all five digits.
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

bool IsDecimalNumber(const QString& text) {
    // The pattern is built once. "1.", ".5" and "-2e3" match, "." and "e3" do not, and \s lets any
    // white space around the number pass.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return pattern.match(text).hasMatch();
}
