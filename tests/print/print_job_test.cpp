// The printer job: recording, Cancel, Send End to a PDF file, header and footer placement,
// two pages per sheet and a failed send that keeps the recording.
#include "core/settings.h"
#include "print/pdf_target.h"
#include "print/print_job.h"
#include "support/pdf_probe.h"
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Pads each number to three digits, so 7 becomes L007 and a search for one row cannot match
// another. CR LF stands between rows but not after the last, so 1 to 130 gives exactly 130 rows.
QString lines(int from, int to) {
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("L%1").arg(i, 3, 10, QChar(u'0'));
    return l.join(QStringLiteral("\r\n"));
}

// Builds the inputs of a job in dependency order: setup, the caller's change to it, then the text,
// then the geometry. A change to the setup made after construction would leave geo describing the
// old page.
struct JobFixture {
    PrintContext ctx;
    PageGeometry geo;
    PrintJob job;
    QString text;

    // The hook is a plain function pointer, so a lambda passed here must not capture anything.
    explicit JobFixture(const QString& t, void (*change)(PageSetup&) = nullptr) {
        SettingValues v;
        ctx.setup = INIMainLoadPr(v);
        if (change)
            change(ctx.setup);
        ctx.font = QFont(QStringLiteral("DejaVu Sans"));
        ctx.font.setPointSizeF(10.5);
        ctx.textColour = QColor(0, 0, 255);
        ctx.fileName = QStringLiteral("calc.txt");
        ctx.date = QDate(2026, 12, 19);
        text = FNameTxtPctr({}, t, ctx.setup.PrnDv);
        geo = PprSzTr(ctx.setup, 10.5, text, ctx.fileName);
    }
    // Records the text but sends nothing. A failed ASSERT here leaves this helper only; the
    // calling test carries on with whatever was recorded.
    void print() {
        ASSERT_EQ(job.start(ctx, geo), "Start");
        ASSERT_EQ(job.text(text), "TextData Send");
    }
};

// Collects what Send End paints; fails at the step it is told to.
class FakeTarget : public PrintTarget {
public:
    enum Fail { None, Begin, End } fail = None;
    int sheets = 0;
    bool ended = false, aborted = false;
    QImage image{10, 10, QImage::Format_RGB32};
    QPainter p;
    // A failure at Begin returns before the painter is started, so abort can meet a painter that
    // was never active.
    bool begin(QSizeF) override {
        if (fail == Begin)
            return false;
        // The first sheet comes with begin and newPage adds the rest, so the count is the total
        // number of sheets.
        sheets = 1;
        p.begin(&image);
        return true;
    }
    bool newPage(QSizeF) override { ++sheets; return true; }
    QPainter* painter() override { return &p; }
    double pxPerMm() const override { return 1; }
    // The painter is closed even when the step is told to fail, as a real target might fail after
    // all pages were painted.
    bool end() override {
        p.end();
        ended = fail != End;
        return ended;
    }
    void abort() override {
        // After a failed begin or a failed end the painter is not active, and QPainter warns when
        // such a painter is ended.
        if (p.isActive())
            p.end();
        aborted = true;
    }
    QString errorText() const override { return QStringLiteral("queue gone"); }
};

// Gives the first exact match on a page counted from 1, or null. The pointer refers into the
// caller's vector, so that vector must outlive it.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text, int page) {
    for (const PdfWord& w : words)
        if (w.text == text && w.page == page)
            return &w;
    return nullptr;
}

}  // namespace

TEST(PrintJob, StartRefusesABadSetupAndIgnoresASecondStart) {
    // A value of 300 is more than either side of an A4 sheet (210 x 297 mm), so no printable area
    // is left.
    JobFixture f(QStringLiteral("x"), [](PageSetup& s) { s.PrLSp = 300; });
    EXPECT_EQ(f.job.start(f.ctx, f.geo), "SizeSet Incorrect");
    EXPECT_EQ(f.job.state(), 0);
    JobFixture ok(QStringLiteral("x"));
    EXPECT_EQ(ok.job.start(ok.ctx, ok.geo), "Start");
    EXPECT_EQ(ok.job.state(), 1);
    // The empty answer marks a call that was ignored, as opposed to one that was refused with a
    // message.
    EXPECT_EQ(ok.job.start(ok.ctx, ok.geo), "");
}

TEST(PrintJob, CancelDiscardsAndSendsNothing) {
    JobFixture f(lines(1, 130));
    f.print();
    // A page holds 60 rows, so 130 rows fill two pages and put 10 rows on a third.
    EXPECT_EQ(f.job.pages().size(), 3u);
    EXPECT_EQ(f.job.cancel(), "PrintData Clear");
    EXPECT_TRUE(f.job.pages().empty());
    EXPECT_EQ(f.job.state(), 0);
    FakeTarget t;
    // With no recording the target is not even begun: the answer is empty and the sheet count
    // stays 0.
    EXPECT_EQ(f.job.sendEnd(t), "");
    EXPECT_EQ(t.sheets, 0);
}

TEST(PrintJob, FailedSendKeepsTheRecordingForAnotherTry) {
    JobFixture f(lines(1, 130));
    f.print();
    // Covers both ends of a send: Begin fails before anything is painted, End after all three
    // pages were. The same recording goes through both failures and then into the good target.
    for (FakeTarget::Fail fail : {FakeTarget::Begin, FakeTarget::End}) {
        FakeTarget bad;
        bad.fail = fail;
        EXPECT_EQ(f.job.sendEnd(bad), "Printer Error  queue gone");
        EXPECT_TRUE(bad.aborted);
        EXPECT_EQ(f.job.pages().size(), 3u);
    }
    FakeTarget good;
    EXPECT_EQ(f.job.sendEnd(good), "Send End");
    EXPECT_TRUE(good.ended);
    EXPECT_EQ(good.sheets, 3);
    EXPECT_EQ(f.job.state(), 0);
    // The footer of every page is recorded once, even though Send End closes the last page.
    int footers = 0;
    FakeTarget again;
    JobFixture g(lines(1, 130));
    g.print();
    // Text rows end above 270 mm and the footer lies below it, so the height alone tells them
    // apart. Adding the comparison counts 1 for each footer run.
    for (const TextRun& r : g.job.pages().back().runs)
        footers += r.top > 270;
    EXPECT_EQ(footers, 1);
}

TEST(PrintJob, SelectLineStopsAtThePrintableHeight) {
    JobFixture f(QStringLiteral("x"));
    ASSERT_EQ(f.job.start(f.ctx, f.geo), "Start");
    // The message echoes the first 50 characters of the row, while the recorded run checked next
    // keeps all 60. The part after the carriage return is dropped from both.
    EXPECT_EQ(f.job.selectLine(QString(60, u'a') + QStringLiteral("\rnext")), QString(50, u'a') + QStringLiteral("RowData Send"));
    EXPECT_EQ(f.job.pages().back().runs.back().text, QString(60, u'a'));
    EXPECT_EQ(f.job.selectLine(QStringLiteral("low"), 270), "None Space   Print Area");
    QString last;
    // A page takes about 60 rows, so 100 calls run past its end. Rows that no longer fit are
    // refused instead of opening a new page.
    for (int i = 0; i < 100; ++i)
        last = f.job.selectLine(QStringLiteral("row"));
    EXPECT_EQ(last, "None Space   Print Area");
}

TEST(PrintJob, TwoPagesPerSheetHalveTheSheetCount) {
    JobFixture f(lines(1, 130), [](PageSetup& s) { s.PrPDf = 2; });
    f.print();
    FakeTarget t;
    EXPECT_EQ(f.job.sendEnd(t), "Send End");
    // Three recorded pages, two to a sheet, need two sheets, the second half empty. The sheet is
    // A4 turned to landscape so that the pages lie side by side.
    EXPECT_EQ(t.sheets, 2);
    EXPECT_EQ(PrintJob::sheetSize(f.ctx.setup), QSizeF(297, 210));
}

class PrintPdf : public ::testing::Test {
protected:
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so the bodies can rely
    // on the tools and the folder.
    void SetUp() override {
        if (!pdfToolsPresent())
            GTEST_SKIP() << "poppler tools not installed";
        ASSERT_TRUE(dir.isValid());
    }
    // GoogleTest builds a new fixture for each test, so file names cannot clash between tests. The
    // folder is deleted together with the fixture.
    QTemporaryDir dir;
};

TEST_F(PrintPdf, TextPagesWithHeaderAndFooter) {
    JobFixture f(lines(1, 130));
    f.print();
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    PdfTarget target(path);
    ASSERT_EQ(f.job.sendEnd(target), "Send End");
    EXPECT_EQ(pdfPageCount(path), 3);
    // The size is in points: 210 mm / 25.4 * 72 = 595.3, the width of A4.
    EXPECT_TRUE(pdfPageSize(path).startsWith(QStringLiteral("595")));
    const auto words = pdfWords(path);
    // The rows on both sides of each page break: 60 rows a page puts L060 last on page 1 and L061
    // first on page 2.
    const struct { const char* text; int page; } expected[] = {
        {"L001", 1}, {"L060", 1}, {"L061", 2}, {"L120", 2}, {"L121", 3}, {"L130", 3}};
    for (const auto& e : expected)
        EXPECT_NE(findWord(words, QString::fromLatin1(e.text), e.page), nullptr) << e.text;
    EXPECT_EQ(findWord(words, QStringLiteral("L061"), 1), nullptr);

    // Header: page number left at the left margin, file name centred, date ending at the
    // right margin; footer: the page number centred with its top on the footer line.
    const PdfWord* left = findWord(words, QStringLiteral("1"), 1);
    const PdfWord* mid = findWord(words, QStringLiteral("calc.txt"), 1);
    const PdfWord* right = findWord(words, QStringLiteral("2026/12/19"), 1);
    ASSERT_TRUE(left && mid && right);
    // Positions are in points: 42.5 is a 15 mm margin, 297.6 half the page width, and 552.8 the
    // width less the same margin. The footer of page 1 also reads "1", but it is centred and would
    // fail the first check.
    EXPECT_NEAR(left->xMin, 42.5, 0.6);
    EXPECT_NEAR((mid->xMin + mid->xMax) / 2, 297.6, 0.6);
    EXPECT_NEAR(right->xMax, 552.8, 0.6);
    int footerNumbers = 0;
    for (const PdfWord& w : words) {
        // The header of page 2 also holds a "2", so the height limit of 260 mm picks out the
        // footer.
        if (w.page == 2 && w.text == u"2" && w.yMin > 260 * kPtPerMm) {
            ++footerNumbers;
            EXPECT_NEAR((w.xMin + w.xMax) / 2, 297.6, 0.6);
            EXPECT_NEAR(w.yMin / kPtPerMm, 272.8, 1.0);
        }
    }
    EXPECT_EQ(footerNumbers, 1);
    // Every text line starts below the header gap and stays clear of the footer line.
    for (const PdfWord& w : words) {
        // Header and footer hold numbers, the file name and the date, so a leading L marks a text
        // row.
        if (w.text.startsWith(u'L')) {
            EXPECT_GT(w.yMin / kPtPerMm, 29.0) << w.text.toStdString();
            EXPECT_LT(w.yMin / kPtPerMm, 262.8) << w.text.toStdString();
            EXPECT_LT(w.yMax / kPtPerMm, 268.0) << w.text.toStdString();
        }
    }
}

TEST_F(PrintPdf, NoFooterSlotsNoWordsBelowTheText) {
    // With 80 rows the first page is full, so its text reaches as low as it can. A footer, with
    // its top near 272.8 mm, would break the 270 mm limit below.
    JobFixture f(lines(1, 80), [](PageSetup& s) { s.slotKinds[SlotDL] = s.slotKinds[SlotDC] = s.slotKinds[SlotDR] = 0; });
    f.print();
    const QString path = dir.filePath(QStringLiteral("nofooter.pdf"));
    PdfTarget target(path);
    ASSERT_EQ(f.job.sendEnd(target), "Send End");
    for (const PdfWord& w : pdfWords(path))
        EXPECT_LT(w.yMax / kPtPerMm, 270.0) << w.text.toStdString();
}

TEST_F(PrintPdf, UnwritablePathIsAPrinterErrorAndWritesNothing) {
    JobFixture f(lines(1, 10));
    f.print();
    PdfTarget target(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    // The rest of the message comes from the target, so just the prefix is compared.
    EXPECT_TRUE(f.job.sendEnd(target).startsWith(QStringLiteral("Printer Error  ")));
    EXPECT_EQ(f.job.pages().size(), 1u);
    const QString path = dir.filePath(QStringLiteral("ok.pdf"));
    // The same recording goes to a second target, which shows that the failed one did not use it
    // up.
    PdfTarget retry(path);
    EXPECT_EQ(f.job.sendEnd(retry), "Send End");
    EXPECT_EQ(pdfPageCount(path), 1);
}

TEST_F(PrintPdf, PaperCodeAndTwoUpSheets) {
    // PaperSz makes the sizes follow the new code, and it must run inside the hook, before the
    // geometry is computed. B5 (JIS) is 182 x 257 mm, which gives 516 x 729 points.
    JobFixture b5(QStringLiteral("x"), [](PageSetup& s) { s.PrntrPprSz = 13; PaperSz(s); });
    b5.print();
    const QString path = dir.filePath(QStringLiteral("b5.pdf"));
    PdfTarget target(path);
    ASSERT_EQ(b5.job.sendEnd(target), "Send End");
    EXPECT_TRUE(pdfPageSize(path).startsWith(QStringLiteral("516 x 729"))) << pdfPageSize(path).toStdString();

    JobFixture two(lines(1, 130), [](PageSetup& s) { s.PrPDf = 2; });
    two.print();
    const QString twoPath = dir.filePath(QStringLiteral("two.pdf"));
    PdfTarget twoTarget(twoPath);
    ASSERT_EQ(two.job.sendEnd(twoTarget), "Send End");
    EXPECT_EQ(pdfPageCount(twoPath), 2);
    const auto words = pdfWords(twoPath);
    const PdfWord* l061 = findWord(words, QStringLiteral("L061"), 1);
    ASSERT_NE(l061, nullptr);
    EXPECT_GT(l061->xMin, 297 * kPtPerMm / 2);   // the second page on the right half
}

TEST_F(PrintPdf, MinchoIsSubstitutedAndJapaneseExtracts) {
    JobFixture f(QStringLiteral("計算の結果"));
    // The font is replaced after the geometry was computed, so the size has to stay at 10.5 for
    // geo to remain valid.
    f.ctx.font = QFont(QStringLiteral("MS Mincho"));
    f.ctx.font.setPointSizeF(10.5);
    f.print();
    EXPECT_EQ(printedFamily(f.ctx.font), "IPAMincho");
    const QString path = dir.filePath(QStringLiteral("jp.pdf"));
    PdfTarget target(path);
    ASSERT_EQ(f.job.sendEnd(target), "Send End");
    bool found = false;
    // PDF files usually put a subset tag before an embedded font's name, so the name is searched
    // for and not compared whole.
    for (const QString& name : pdfFonts(path))
        found = found || name.contains(QStringLiteral("IPAMincho"));
    EXPECT_TRUE(found);
    EXPECT_NE(findWord(pdfWords(path), QStringLiteral("計算の結果"), 1), nullptr);
}
