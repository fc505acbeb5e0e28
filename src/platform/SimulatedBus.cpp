// Simulated bus folder: device entries and the line-pulse log.
#include "platform/SimulatedBus.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace SimulatedBus {

namespace {

// The file-name ending of an entry: ReadDevices lists only names with it, and WriteDevice and
// RemoveDevice add it to the name they are given.
const QString kSuffix = QStringLiteral(".device");

// Later lines of the same key overwrite earlier ones and unknown keys are ignored; only an entry
// with a serial line counts, even "serial=" with an empty value.
bool ParseEntry(const QString& path, SimulatedDevice& device) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    bool has_serial = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Skips blank lines, lines with no '=' and lines with an empty key; only the first '='
        // splits, so a value may hold more.
        if (eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"serial") {
            device.serial_number = value;
            has_serial = true;
        } else if (key == u"description") {
            device.description = value;
        } else if (key == u"com") {
            // Text that is no number gives 0, the same as having no com line.
            device.com_port = value.toInt();
        } else if (key == u"tty") {
            device.tty_path = value;
        }
    }
    return has_serial;
}

}  // namespace

std::vector<SimulatedDevice> ReadDevices(const QString& folder) {
    std::vector<SimulatedDevice> devices;
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // A fresh device for each entry, so fields from the entry before never carry over into one
        // that lacks them.
        SimulatedDevice device;
        if (ParseEntry(QDir(folder).filePath(name), device)) {
            devices.push_back(device);
        }
    }
    return devices;
}

bool WriteDevice(const QString& folder, const QString& name, const SimulatedDevice& device) {
    QDir().mkpath(folder);
    // QSaveFile writes to a separate file and puts it in place only at commit.
    QSaveFile file(QDir(folder).filePath(name + kSuffix));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    out << "serial=" << device.serial_number << "\n"
        << "description=" << device.description << "\n"
        << "com=" << device.com_port << "\n"
        << "tty=" << device.tty_path << "\n";
    out.flush();
    // Commit fails, leaving any old entry untouched, when any write before it failed.
    return file.commit();
}

bool RemoveDevice(const QString& folder, const QString& name) {
    return QFile::remove(QDir(folder).filePath(name + kSuffix));
}

QString LineLogPath(const QString& folder) {
    return QDir(folder).filePath("cbus.log");
}

void AppendLineLog(const QString& folder, int index, const QString& serial, int mode, int mask) {
    QFile file(LineLogPath(folder));
    if (!file.open(QIODevice::Append | QIODevice::Text)) {
        return;
    }
    // Keeps the low byte as two uppercase digits: 0x20 gives "20", and 300 (0x12C) gives "2C".
    auto hex2 = [](int value) {
        return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    // The three-argument arg fills %2 to %4 in one pass, so a serial holding "%3" is not filled in
    // again.
    file.write(QStringLiteral("%1 %2 mode=0x%3 mask=0x%4\n")
                   .arg(index)
                   .arg(serial, hex2(mode), hex2(mask))
                   .toUtf8());
}

}  // namespace SimulatedBus
