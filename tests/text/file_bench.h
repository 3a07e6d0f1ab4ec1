// A workbench with a private folder for the tests of text files and memories: names in the
// folder, and files written and read whole.
#pragma once
#include "support/test_bench.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct FileBench : ::testing::Test {
    QTemporaryDir dir;
    TestBench bench;
    Workbench& wb = bench.wb();
    FakeDialogs& dialogs = bench.fakes().dialogs;
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};
