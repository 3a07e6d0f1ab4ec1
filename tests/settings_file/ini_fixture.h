// A workbench whose settings file lies in a private temporary folder, with helpers to write
// the file, load it, run a menu item and read the file back.
#pragma once
#include "app/menu_table.h"
#include "app/settings_file.h"
#include "support/test_bench.h"
#include "interp/control_words_desktop.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class IniFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        wb().iniPath = dir.filePath(QStringLiteral("QMX.INI"));
        wb().programDir = dir.path();
        wb().defaultDir = dir.path();
        setControlDesktop(wb(), &desktop);
    }
    void TearDown() override { setControlDesktop(wb(), nullptr); }

    Workbench& wb() { return bench.wb(); }
    FakeServices& fakes() { return bench.fakes(); }

    void write(const QByteArray& bytes) {
        QFile f(wb().iniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void writeText(const QString& text) { write(text.toUtf8()); }
    QByteArray read() {
        QFile f(wb().iniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Loads text (LF line ends) as the settings file.
    void load(const QString& text) {
        writeText(text);
        INILoad(wb());
    }
    void menu(const char* id) {
        const MenuItem* item = findMenuItem(QString::fromLatin1(id));
        ASSERT_NE(item, nullptr) << id;
        runMenuItem(wb(), *item);
    }
    static QByteArray sjis(const QString& s) { return QStringEncoder("windows-31j").encode(s); }

    QTemporaryDir dir;
    TestBench bench;
    FakeControlDesktop desktop;
};
