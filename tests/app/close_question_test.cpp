// Closing the main window with unsaved edits (offscreen, real window): Cancel keeps the
// window and the file, No closes without writing, Yes writes the program back to its file in
// the file's encoding and line-end style, or to a name asked for when it has none. After "%E"
// kept the text, and from "End(&X)", the window closes as by its close box.
#include "app/main_window.h"
#include "app/menu_table.h"
#include "ui/qt/qt_services.h"
#include <QAction>
#include <QElapsedTimer>
#include "core/workbench.h"
#include "text/program_file.h"
#include "ui/fake_services.h"
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Answer = IDialogs::Answer;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct CloseBench {
    CloseBench() {
        QApplication::setQuitOnLastWindowClosed(false);
        window.show();
        QApplication::processEvents();
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
    }
    // The user types at the end of the box.
    void type(const QString& text) {
        QTextCursor c = tfx->textCursor();
        c.movePosition(QTextCursor::End);
        tfx->setTextCursor(c);
        tfx->insertPlainText(text);
    }
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    QPlainTextEdit* tfx = nullptr;
};
}  // namespace

TEST(CloseQuestion, AnUnsavedFileIsKeptDiscardedOrSavedInItsOwnForm) {
    // A windows-31j file with CR LF line ends ("あ" is 82 A0) and a UTF-8 file with LF ones.
    struct Case { const char* name; QByteArray bytes; QByteArray saved; };
    const Case cases[] = {
        {"windows-31j, CR LF", QByteArray("1 '\r\n;\x82\xA0\r\n"), QByteArray("1 '\r\n;\x82\xA0\r\n2 '")},
        {"UTF-8, LF", QByteArray("1 '\n;\xE3\x81\x82\n"), QByteArray("1 '\n;\xE3\x81\x82\n2 '")},
        {"UTF-8 with BOM, CR", QByteArray("\xEF\xBB\xBF" "1 '\r"), QByteArray("\xEF\xBB\xBF" "1 '\r2 '")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.txt"));
        writeAll(path, c.bytes);
        for (Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
            CloseBench b;
            ASSERT_TRUE(openProgramFile(b.wb, path));
            EXPECT_FALSE(programBoxUnsaved(b.wb));
            b.type(QStringLiteral("2 '"));
            b.fakes.dialogs.queueMessage(answer);
            const bool closed = b.window.close();
            EXPECT_EQ(closed, answer != Answer::Cancel);
            EXPECT_EQ(b.window.isVisible(), answer == Answer::Cancel);
            ASSERT_EQ(b.fakes.dialogs.asked().size(), 1u);
            EXPECT_EQ(b.fakes.dialogs.asked()[0].text, QStringLiteral("TextBox  Changed  --> Save "));
            EXPECT_EQ(b.fakes.dialogs.unexpectedCount(), 0);
            EXPECT_EQ(readAll(path), answer == Answer::Yes ? c.saved : c.bytes);
            if (answer == Answer::Yes)
                writeAll(path, c.bytes);
        }
    }
}

TEST(CloseQuestion, ABoxWithoutAFileAsksForAName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.qmx"));
    {
        CloseBench b;
        b.type(QStringLiteral("3+4=\n'"));
        b.fakes.dialogs.queueMessage(Answer::Yes);
        b.fakes.dialogs.queueSaveFile(QString());   // the name dialog cancelled: the window stays
        EXPECT_FALSE(b.window.close());
        EXPECT_FALSE(QFile::exists(path));
        b.fakes.dialogs.queueMessage(Answer::Yes);
        b.fakes.dialogs.queueSaveFile(path);
        EXPECT_TRUE(b.window.close());
        EXPECT_EQ(readAll(path), QByteArray("3+4=\n'"));   // a new file: UTF-8, LF
        EXPECT_EQ(b.wb.f.TFXFNm, path);
    }
    {
        // A destination that is not a regular file is refused, and the window stays.
        CloseBench b;
        b.type(QStringLiteral("5"));
        b.fakes.dialogs.queueMessage(Answer::Yes);
        b.fakes.dialogs.queueSaveFile(dir.path());
        b.fakes.dialogs.queueMessage(Answer::Ok);   // the message that says why
        EXPECT_FALSE(b.window.close());
        EXPECT_TRUE(b.window.isVisible());
    }
}

TEST(CloseQuestion, NothingUnsavedClosesWithoutAQuestion) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.txt"));
    writeAll(path, "1 '\n");
    CloseBench b;
    ASSERT_TRUE(openProgramFile(b.wb, path));
    b.type(QStringLiteral("x"));
    b.tfx->textCursor().deletePreviousChar();   // edited back to the file's text
    EXPECT_FALSE(programBoxUnsaved(b.wb));
    EXPECT_TRUE(b.window.close());
    EXPECT_TRUE(b.fakes.dialogs.asked().empty());
    EXPECT_EQ(readAll(path), QByteArray("1 '\n"));
}

TEST(CloseQuestion, EndClosesAsTheCloseBoxAndPercentEAsksNothing) {
    {
        CloseBench b;
        QtWindow service(&b.window);
        b.wb.svc.window = &service;
        b.type(QStringLiteral("1'"));
        b.fakes.dialogs.queueMessage(Answer::Cancel);
        b.window.findChild<QAction*>(QStringLiteral("End"))->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(b.window.isVisible());   // Cancel keeps it, as at the close box
        b.fakes.dialogs.queueMessage(Answer::No);
        b.window.findChild<QAction*>(QStringLiteral("End"))->trigger();
        QElapsedTimer t;
        t.start();
        while (b.window.isVisible() && t.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(b.window.isVisible());
        EXPECT_EQ(b.fakes.dialogs.asked().size(), 2u);
        b.wb.svc.window = &b.fakes.window;
    }
    {
        CloseBench b;
        b.type(QStringLiteral("1'"));
        b.wb.f.RecoveryKept = 1;   // as "%E" leaves it once the text is kept
        EXPECT_TRUE(b.window.close());
        EXPECT_TRUE(b.fakes.dialogs.asked().empty());
    }
}
