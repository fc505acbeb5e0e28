// Settings store on QSettings INI files.
#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

#include "common/LeadingNumber.h"

namespace {

// QSettings finds a key inside an INI group by the form "group/key", so section "Port" and key
// "Baud" become "Port/Baud", which is the line Baud= under [Port] in the file.
QString GroupKey(const QString& section, const QString& key) {
    return section + u'/' + key;
}

}  // namespace

SettingsStore::SettingsStore()
    : folder_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) {}

SettingsStore::SettingsStore(const QString& folder) : folder_(folder) {}

// Each app key gets its own subfolder: app "term" in folder F gives F/term/settings.ini.
QString SettingsStore::FilePath(const QString& app) const {
    return QDir(folder_).filePath(app + QStringLiteral("/settings.ini"));
}

QString SettingsStore::Read(const QString& app, const QString& section, const QString& key,
                            const QString& default_value) const {
    // A new QSettings for each call reads the file as it is now, so a write made by another store
    // shows up at the next read.
    const QSettings settings(FilePath(app), QSettings::IniFormat);
    const QVariant value = settings.value(GroupKey(section, key));
    return value.isValid() ? value.toString() : default_value;
}

bool SettingsStore::Write(const QString& app, const QString& section, const QString& key,
                          const QString& value) {
    QSettings settings(FilePath(app), QSettings::IniFormat);
    settings.setValue(GroupKey(section, key), value);
    // Syncing at once makes status report whether this write reached the file.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

double SettingsStore::ReadNumber(const QString& app, const QString& section, const QString& key,
                                 double default_value) const {
    const QString text = Read(app, section, key);
    // With no default given, Read returns a null QString only for an absent key, which tells
    // absence apart from a stored empty text.
    if (text.isNull()) {
        return default_value;
    }
    const double value = LeadingNumber(QStringView(text));
    // A stored text too large for a number is as unreadable as one that is not a number.
    return std::isfinite(value) ? value : 0.0;
}
