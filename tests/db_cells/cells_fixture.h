// A database window on fake services over a table of file paths: column 1 of table p holds
// the cells, rows 1.. in order; the files named live in the data file's folder.
#pragma once
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/cell_paths.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db_fixture.h"
#include "interp/control_words_desktop.h"
#include "media/media_commands.h"
#include "support/test_bench.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

struct Cells {
    TestBench bench;
    QTemporaryDir dir;
    FakeControlDesktop desktop;
    Workbench& wb = bench.wb();
    FDtBs& d = dtbsOf(bench.wb());

    // `cells`: the values of column f (a null QVariant gives NULL).
    explicit Cells(const QList<QVariant>& cells) {
        const QString path = dir.filePath(QStringLiteral("paths.sqlite"));
        QString error;
        auto c = DbConnection::createSqlite(path, error);
        EXPECT_TRUE(c) << error.toStdString();
        runAll(*c, {QStringLiteral("CREATE TABLE p (f TEXT, note TEXT)")});
        for (const QVariant& v : cells)
            runAll(*c, {QStringLiteral("INSERT INTO p (f, note) VALUES (?, 'n')")}, {{v}});
        c.reset();
        setControlDesktop(wb, &desktop);
        installMedia(wb);
        wb.settings.cur.DtBDr = dir.path() + u'/';
        wb.settings.cur.MdPyP = QStringLiteral("player --fullscreen");
        deriveFolders(wb);
        EXPECT_TRUE(DBSetTr(wb, wb.settings.cur.DBSet));
        wb.f.FDtBsEnbl = 1;
        d.Visible = true;
        openDataFile(wb, path);
        d.CmbTblVw.setText(QStringLiteral("p"));
        CmbTblVwRtrn(wb);
        d.CmbFldVw.setText(QStringLiteral("*"));
        FldVwEntr(wb);
        EXPECT_EQ(d.DBGrd.gridRows(), cells.size() + 1);
    }
    ~Cells() {
        uninstallMedia(wb);
        setControlDesktop(wb, nullptr);
    }
    // Creates a file in the data folder; its absolute path.
    QString file(const QString& name, const QByteArray& bytes = "x") {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
        return QDir::cleanPath(dir.filePath(name));
    }
    void select(int row, int col = 1) {
        gridCellChanged(wb, row, col);
        markGridCell(wb);
    }
    // Ctrl+right click on the selected cell, the input typed, Enter.
    void roundTrip(const QString& input) {
        DBDFCntnShw(wb);
        d.TInputDtBs.setText(input);
        TInputRtrn(wb);
    }
    // The fake player's calls as "play:name" and "stop".
    QStringList playerCalls() {
        QStringList out;
        for (const auto& c : bench.fakes().media.calls)
            out << (c.what == u"play" ? QStringLiteral("play:") + QFileInfo(c.path).fileName() : c.what);
        return out;
    }
};
