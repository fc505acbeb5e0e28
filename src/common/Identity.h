// The application's identity: product (edition) name, title and version text.
#pragma once

#include <QString>

// "Varnel": the edition name, start of panel captions and status texts.
QString ProductName();
// "Varnel Controller": message box title, main window caption, settings application key.
QString AppTitle();
// "v" + major + "." + minor + revision, decimal without leading zeros, minor and revision run
// together: 2.0.0 gives "v2.00", 2.1.5 gives "v2.15".
QString FormatVersionText(int major, int minor, int revision);
// The text of this build's version.
QString VersionText();
