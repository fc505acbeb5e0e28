// Code page 932 through glibc iconv "CP932", whose table is the Windows one (ICU's "windows-31j"
// swaps the control codes 1A, 1C and 7F, so it is not used). ASCII text, the bulk of any data
// file, is copied straight: code page 932 holds it unchanged.
#include "platform/ShiftJisCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// One converter per direction, opened once and reset before each use.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts a whole buffer; an input unit that cannot be converted (or is cut off at the end)
    // is replaced and skipped.
    QByteArray Convert(const char* input, std::size_t size, std::size_t unit,
                       QByteArrayView replacement) {
        QByteArray out;
        if (!Valid()) {
            return out;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> buffer(std::min<std::size_t>(size * 2 + 16, 1 << 16));
        char* in = const_cast<char*>(input);
        std::size_t in_left = size;
        while (in_left > 0) {
            char* dst = buffer.data();
            std::size_t dst_left = buffer.size();
            const std::size_t rc = iconv(cd_, &in, &in_left, &dst, &dst_left);
            const int error = errno;
            out.append(buffer.data(), static_cast<qsizetype>(buffer.size() - dst_left));
            if (rc == static_cast<std::size_t>(-1) && error != E2BIG) {
                out.append(replacement);
                const std::size_t skip = std::min(unit, in_left);
                in += skip;
                in_left -= skip;
            }
        }
        return out;
    }

  private:
    iconv_t cd_;
};

Converter& Encoder() {
    thread_local Converter converter("CP932", "UTF-16LE");
    return converter;
}

Converter& Decoder() {
    thread_local Converter converter("UTF-16LE", "CP932");
    return converter;
}

}  // namespace

QByteArray EncodeShiftJis(QStringView text) {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        return text.toLatin1();
    }
    // A surrogate pair is one unconvertible character; skipping by one unit would give "??", so
    // pairs are replaced before conversion.
    QString units = text.toString();
    for (qsizetype i = 0; i + 1 < units.size(); ++i) {
        if (units[i].isHighSurrogate() && units[i + 1].isLowSurrogate()) {
            units.replace(i, 2, QStringLiteral("?"));
        }
    }
    return Encoder().Convert(reinterpret_cast<const char*>(units.utf16()),
                             static_cast<std::size_t>(units.size()) * 2, 2, "?");
}

QString DecodeShiftJis(QByteArrayView bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return QString::fromLatin1(bytes);
    }
    const QByteArray utf16 = Decoder().Convert(bytes.data(), static_cast<std::size_t>(bytes.size()),
                                               1, QByteArrayView("\xFD\xFF", 2));
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}
