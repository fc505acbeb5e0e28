// Saves a window's picture into the build folder's screenshots/ so a person can look at it.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include "support/BuildPaths.h"

inline bool SaveScreenshot(QWidget& widget, const QString& name) {
    const QString dir = ScreenshotFolder();
    QDir().mkpath(dir);
    return widget.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
