// SettingsStore: the per-user settings store, keyed by application key, section and key. Each
// application key is one INI file in a folder (by default the per-user config folder).
#pragma once

#include <QString>

class SettingsStore {
  public:
    // The per-user config folder (XDG config home on Linux).
    SettingsStore();
    // A chosen folder, for tests and portable runs.
    explicit SettingsStore(const QString& folder);

    // The stored text, or default_value when the key is absent.
    QString Read(const QString& app, const QString& section, const QString& key,
                 const QString& default_value = QString()) const;
    // The stored number: the leading number of the stored text, default_value when the key is
    // absent, and 0 when the text is no finite number.
    double ReadNumber(const QString& app, const QString& section, const QString& key,
                      double default_value) const;
    // Stores the text; returns false when the store could not be written.
    bool Write(const QString& app, const QString& section, const QString& key,
               const QString& value);

    QString Folder() const { return folder_; }
    QString FilePath(const QString& app) const;

  private:
    QString folder_;
};
