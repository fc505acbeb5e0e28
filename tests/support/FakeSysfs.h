// Made-up sysfs trees for the tests of the USB device list, the connection checks and the
// desktop's message about a bridge it may not open: files written as the kernel shows them.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes the file, making its folder first.
inline void WriteTestFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// One USB device folder as the kernel lays it out (bus 1, device 7, product 6001), with a
// ttyUSB<tty> under interface 1.0 when tty is not negative.
inline void AddUsbDevice(const QString& root, const QString& name, const QByteArray& vendor,
                         const QByteArray& serial, const QByteArray& product, int tty = -1) {
    const QString dir = QDir(root).filePath(name);
    WriteTestFile(dir + "/idVendor", vendor + "\n");
    WriteTestFile(dir + "/idProduct", "6001\n");
    WriteTestFile(dir + "/serial", serial + "\n");
    WriteTestFile(dir + "/product", product + "\n");
    WriteTestFile(dir + "/busnum", "1\n");
    WriteTestFile(dir + "/devnum", "7\n");
    if (tty >= 0) {
        QDir().mkpath(dir + "/" + name + ":1.0/ttyUSB" + QString::number(tty));
    }
}
