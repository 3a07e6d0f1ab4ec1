// Shutdown on fake services: the run's own scratch folder goes and nothing else in the
// temporary folder, the timers stop, the settings file is left as it was, and "End(&X)"
// closes the window through the window service.
#include "app/menu_table.h"
#include "app/shut_down.h"
#include "app/start_up.h"
#include "core/scratch_folder.h"
#include "interp/control_words_desktop.h"
#include "support/test_bench.h"
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ShutDown, RemovesOnlyTheScratchFolderAndWritesNoSettings) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString ini = temp.filePath(QStringLiteral("QMX.INI"));
    const QByteArray settings = "[Main]\nTmpDr=" + temp.path().toUtf8() + "\nWndSt=3\n[Comment]\n";
    write(ini, settings);
    // Files of the user's whose names hold "Temp" or "Tmp", beside the scratch folder.
    const QStringList users = {QStringLiteral("Temperature.csv"), QStringLiteral("Template.doc"),
                               QStringLiteral("MyTemp.txt")};
    for (const QString& name : users)
        write(temp.filePath(name), "keep");

    TestBench b;
    StartUpOptions options;
    options.iniOption = ini;
    options.createMissingIni = false;
    FMainLoad(b.wb(), options);
    const QString scratch = scratchFolder(b.wb());
    ASSERT_FALSE(scratch.isEmpty());
    EXPECT_EQ(QFileInfo(scratch).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    write(QDir(scratch).filePath(QStringLiteral("BnryTemp.BMP")), "staging");
    b.wb().timers[2]->start(1000);
    b.wb().settings.cur.WndSt = 5;   // a current value that differs from the file

    FMainUnload(b.wb());
    EXPECT_FALSE(QFileInfo::exists(scratch));
    for (const QString& name : users)
        EXPECT_EQ(read(temp.filePath(name)), QByteArray("keep")) << name.toStdString();
    EXPECT_EQ(read(ini), settings);
    for (size_t i = 1; i < b.wb().timers.size(); ++i)
        EXPECT_FALSE(b.wb().timers[i]->isActive()) << "Timer" << i;
    EXPECT_FALSE(b.fakes().window.isBusy());
    FMainUnload(b.wb());   // a second close finds nothing left and ends all the same
}

TEST(ShutDown, EndClosesTheWindowAndPercentEKeepsTheTextWithoutAsking) {
    TestBench b;
    const MenuItem* end = findMenuItem(QStringLiteral("End"));
    ASSERT_NE(end, nullptr);
    EXPECT_STREQ(end->caption, "End(&X)");
    EXPECT_STREQ(end->menu, "File(&F)");
    const auto& table = menuTable();
    const auto next = std::find_if(table.begin(), table.end(), [&](const MenuItem& i) { return &i == end; }) + 1;
    EXPECT_TRUE(next == table.end() || QLatin1String(next->menu) != QLatin1String(end->menu));   // last in its menu
    runMenuItem(b.wb(), *end);
    EXPECT_EQ(b.fakes().window.closeCount, 1);

    QStandardPaths::setTestModeEnabled(true);
    FakeControlDesktop desktop;
    setControlDesktop(b.wb(), &desktop);
    EXPECT_TRUE(closeAsksForUnsaved(b.wb()));
    b.run(QStringLiteral("7' %E 8'"));
    EXPECT_EQ(desktop.quits, 1);
    EXPECT_FALSE(closeAsksForUnsaved(b.wb()));
    setControlDesktop(b.wb(), nullptr);
}
}  // namespace
