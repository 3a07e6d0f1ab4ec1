// A database window on a fresh workbench with fake services, over a SQLite file made for the
// test: open it, choose a table and field, select grid cells.
#pragma once
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db_fixture.h"
#include "support/test_bench.h"
#include <QFile>

// Points the data folder at `folder` and applies the database settings; false when they fail.
inline bool useDataFolder(Workbench& wb, const QString& folder) {
    wb.settings.cur.DtBDr = folder;
    deriveFolders(wb);
    return DBSetTr(wb, wb.settings.cur.DBSet);
}

struct DbWindowBench {
    TestBench bench;
    QTemporaryDir dir;
    QString path;
    Workbench& wb() { return bench.wb(); }
    FDtBs& d() { return dtbsOf(bench.wb()); }
    FakeServices& fakes() { return bench.fakes(); }
    explicit DbWindowBench(const QStringList& schema, const QString& name = QStringLiteral("w.sqlite")) {
        path = makeFixture(dir, name, schema);
        EXPECT_TRUE(useDataFolder(wb(), dir.path() + u'/'));
    }
    void open() { openDataFile(wb(), path); }
    // Opens `table` with every field in the grid.
    void show(const QString& table) {
        d().CmbTblVw.setText(table);
        CmbTblVwRtrn(wb());
        d().CmbFldVw.setText(QStringLiteral("*"));
        FldVwEntr(wb());
    }
    void select(int row, int col, int rowSel, int colSel) { d().DBGrd.select(row, col, rowSel, colSel); }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};
