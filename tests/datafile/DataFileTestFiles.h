// Small files for the data file tests: lines in code page 932 with CR LF ends, kept in a
// temporary folder that goes away with the test.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

#include "platform/ShiftJisCodec.h"

// The lines (UTF-8 in the test source), each followed by CR LF, in code page 932.
inline QByteArray CrLfLines(std::initializer_list<const char*> lines) {
    QByteArray bytes;
    for (const char* line : lines) {
        bytes += EncodeShiftJis(QString::fromUtf8(line));
        bytes += "\r\n";
    }
    return bytes;
}

class TempFolder {
  public:
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
        return Path(name);
    }

    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The names of all entries, to see that no temporary file was left behind.
    QStringList Entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

  private:
    QTemporaryDir dir_;
};
