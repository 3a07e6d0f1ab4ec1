// The picture commands around the added picture: the prompts and their bad texts, the memory
// displays, the clipboard of the added box, the clears, F8, PictureBox Initialize, the font
// and colour dialogs, the right clicks, the mouse over the added picture and the label cycles.
#include "core/errors.h"
#include "core/prompt_box.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_clear.h"
#include "graph/pictures_commands.h"
#include "graph/pictures_file.h"
#include "graph/pictures_install.h"
#include "graph/pictures_memory.h"
#include "graph/pictures_mouse.h"
#include "interp/control_registry.h"
#include "interp/run.h"
#include "support/test_bench.h"
#include "text/binary_memories.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include "graph/telling_picture.h"

using namespace AddedPicture;

namespace {

// Same picture as in the other added-picture tests: 200 by 100 pixels, a size most of the numbers
// below are built on.
QImage source() { return tellingPicture(); }

class PictureCommands : public ::testing::Test {
protected:
    // No added picture is shown here, so that a test can first check how a command answers without
    // one. Tests that need one call showAdded themselves.
    void SetUp() override {
        installPictures(wb());
        wb().f.BxPctrF.resize(640, 320);
    }
    void showAdded() {
        loadAddedPicture(wb(), source());
        wb().f.AddPctrFName = QStringLiteral("/pictures/p.bmp");
        AddPctrBxVsbl(wb());
    }
    // Types text into the open prompt (each change) and presses Enter.
    void type(const QString& text) {
        // A prompt must have been opened before, because it decides which command receives the
        // text. The change and the Enter are passed on one after the other, as some prompts act at
        // the change already. Enter leaves the prompt open, so type can be called again.
        wb().f.TInput.box->setText(text);
        promptTextChanged(wb());
        promptEnter(wb());
    }
    Workbench& wb() { return bench.wb(); }
    QString lbl(int i) { return wb().f.Lbl[i].text(); }
    TestBench bench;
};

}   // namespace

TEST_F(PictureCommands, CutPromptReadsFourMagnitudesAndRefusesWhatDoesNotFit) {
    PctrCutPrompt(wb());
    EXPECT_EQ(wb().f.TInput.TInputSw, QStringLiteral("AddPctrShwEx"));
    EXPECT_EQ(wb().f.TInput.width, 4000);
    EXPECT_EQ(wb().f.TInput.box->text(), QStringLiteral("0,0,0,0"));
    EXPECT_EQ(lbl(2), QStringLiteral("Picture領域Delete  [Left,Down,Up,Right] ( OFF -->  EscKey )"));
    // No picture is on show yet: the prompt opens all the same, and the refusal comes when the
    // amounts are entered.
    type(QStringLiteral("100"));
    EXPECT_EQ(lbl(2), QStringLiteral("AddPicture   None Display"));

    showAdded();
    struct Case { const char* text; const char* status; int width; };
    // 200 pixels are 3000 units. Cutting 100 leaves 2900, and 2900 / 15 gives 193 whole pixels.
    // Signs are dropped, text that is no number counts as 0, missing amounts are 0 and a fifth one
    // is ignored.
    const Case cases[] = {
        {"100", "Left,Down,Up,Right = 100,0,0,0", 2900 / 15},
        {"-150,30,-30,0", "Left,Down,Up,Right = 150,30,30,0", 2850 / 15},
        {"abc", "Left,Down,Up,Right = 0,0,0,0", 200},
        {"15,0,0,15,999", "Left,Down,Up,Right = 15,0,0,15", 198},
        {"0", "Left,Down,Up,Right = 0,0,0,0", 200},
        {"1e300", "Extent Over", 200},
        {"3100", "Extent Over", 200},
    };
    // The rows depend on their order. Every cut starts from the source, and the row "0" restores
    // the full 200 pixels that the two refused rows must then leave alone.
    for (const Case& c : cases) {
        type(QString::fromLatin1(c.text));
        EXPECT_EQ(lbl(2), QString::fromUtf8(c.status)) << c.text;
        EXPECT_EQ(wb().f.BxPctrV.widthPx(), c.width) << c.text;
        EXPECT_EQ(wb().f.BxPctrVVsbl, Cut) << c.text;
    }
    // A refused cut keeps the amounts of the last one that fitted.
    EXPECT_EQ(wb().f.PctrTrLft, 0);
}

// The prompt offers the factor in force. A refused factor sets that back to 1 while the picture
// keeps the size of the last good one.
TEST_F(PictureCommands, FactorPromptMagnifiesOrSaysTheRange) {
    showAdded();
    PctrMagnifyPrompt(wb());
    EXPECT_EQ(wb().f.TInput.box->text(), QStringLiteral("1"));
    EXPECT_EQ(lbl(2), QStringLiteral("ReducedMagnify   ( OFF -->  EscKey )"));
    type(QStringLiteral("2"));
    EXPECT_EQ(lbl(2), QStringLiteral("倍率 = 2"));
    EXPECT_EQ(wb().f.BxPctrV.widthPx(), 400);
    EXPECT_EQ(wb().f.BxPctrVVsbl, Magnified);
    // Holds the doubled picture for comparison. The width alone would not show a rebuild that
    // changed the pixels.
    const QImage shown = wb().f.BxPctrV.image();
    for (const char* bad : {"0", "20", "1e-300"}) {
        type(QString::fromLatin1(bad));
        EXPECT_EQ(lbl(2), QStringLiteral("0.01 ~ 10")) << bad;
        EXPECT_EQ(wb().f.BxPctrV.image(), shown) << bad;
    }
    EXPECT_EQ(wb().f.PctrTrDX, 1);
}

TEST_F(PictureCommands, MoveQuantitiesActAtEveryChange) {
    showAdded();
    PctrMvDfPrompt(wb());
    EXPECT_EQ(wb().f.TInput.box->text(), QStringLiteral("20"));
    wb().f.TInput.box->setText(QStringLiteral("30"));
    // The quantity has to take effect here already, since the move keys are used while the prompt
    // is still open.
    promptTextChanged(wb());   // no Enter
    EXPECT_EQ(lbl(2), QStringLiteral("Picture Movement Quantity = 30 [Pixel]"));
    const double left = wb().f.PctrVLft;
    moveAddedPictureKey(wb(), MoveKey::Right);
    moveAddedPictureKey(wb(), MoveKey::Right);
    moveAddedPictureKey(wb(), MoveKey::Left);
    // Two steps to the right and one to the left, each of 30 pixels, leave a net 30. With the
    // starting step of 10 to the left it would be 50.
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, left + 30 * 15);
    type(QStringLiteral("0"));
    EXPECT_EQ(lbl(2), QStringLiteral("1 ~ 100 [Pixel]"));
    EXPECT_EQ(wb().f.PctrMvDfPs, 30);

    PntrMvDfPrompt(wb());
    EXPECT_EQ(wb().f.TInput.box->text(), QStringLiteral("10"));
    type(QStringLiteral("250"));
    EXPECT_EQ(lbl(2), QStringLiteral("1 ~ 200 [Pixel]"));
    // 150 is accepted here although the picture quantity ends at 100: the two prompts check
    // different ranges.
    type(QStringLiteral("150"));
    EXPECT_EQ(wb().f.PntrMvDfN, 150);
}

TEST_F(PictureCommands, MemoryDisplaysInTheAddedBoxAndTheirRefusals) {
    wb().f.BxPctrF.loadPicture(source());
    // The green line makes the recorded box differ from the loaded picture, so the display below
    // must come from the recording and not from the source.
    wb().f.BxPctrF.line(0, 0, 50, 50, 0x00FF00);
    ASSERT_TRUE(PctrBnryMRc(wb(), 1, 2));
    // Both sides are brought to the same format because QImage counts images of different formats
    // as unequal, even when the colours agree.
    const QImage recorded = wb().f.BxPctrF.image().convertToFormat(QImage::Format_RGB32);

    MAddPctrShwPrompt(wb());
    EXPECT_EQ(lbl(2), QStringLiteral("BnryM Data    AddPctrBx Display  ( OFF -->  EscKey )"));
    type(QStringLiteral("2"));
    EXPECT_EQ(wb().f.BxPctrVVsbl, Shown);
    EXPECT_EQ(wb().f.BxPctrV.image().convertToFormat(QImage::Format_RGB32), recorded);
    // The status line and the stored name are the same text, so a recorded picture carries its
    // description in place of a path.
    EXPECT_EQ(wb().f.AddPctrFName, lbl(2));
    EXPECT_EQ(wb().f.AdPcPrvwDt, 1);

    // Numbers above 3 count as 3; 4 is the staging copy and shows nothing.
    type(QStringLiteral("7"));
    EXPECT_EQ(lbl(2), QStringLiteral("BnryM3 None Data"));
    // Emptied so that the silence about memory 4 can be seen; otherwise the message about memory 3
    // would still stand here.
    wb().f.Lbl[2].clear();
    type(QStringLiteral("4"));
    EXPECT_EQ(lbl(2), QString());
    type(QStringLiteral("abc"));
    // Text that is no number counts as memory 0, which is empty at this point.
    EXPECT_EQ(lbl(2), QStringLiteral("BnryM0 None Data"));

    // The added box judges by the name first: with .TXT it does not try to read a picture and
    // names the file in its answer. The main box words its answer differently for the same memory.
    setBinaryMemory(wb(), 1, QByteArray("text"), QStringLiteral("/data/notes.TXT"));
    PctrBnryMShwAddPctrBx(wb(), 1);
    EXPECT_EQ(lbl(2), QStringLiteral("None PictureFile  /data/notes.TXT"));
    PctrBnryMShwPctrBx(wb(), 1);
    EXPECT_EQ(lbl(2), QStringLiteral("Picture File  /data/notes.TXT"));
    // A memory that holds no picture under a picture name.
    setBinaryMemory(wb(), 3, QByteArray("not a picture"), QStringLiteral("/data/fake.BMP"));
    // Here the name passes, and the failure comes from reading the bytes. Unlike the refusals
    // above this one also sets StopSw, which is why it is reset before the next step.
    PctrBnryMShwAddPctrBx(wb(), 3);
    EXPECT_EQ(lbl(2), QStringLiteral("Open Error"));
    EXPECT_NE(wb().m.StopSw, 0);
    // The copy boxes stay silent about an empty memory and take a picture.
    wb().m.StopSw = 0;
    wb().f.Lbl[2].clear();
    PctrBnryMShw(wb(), PictureTarget::Copy1, 5);
    EXPECT_EQ(lbl(2), QString());
    // Memory 2 holds the whole recorded main box, hence 640 pixels and not the 200 of the source.
    PctrBnryMShw(wb(), PictureTarget::Copy2, 2);
    EXPECT_EQ(wb().f.BxPctrCpy2.widthPx(), 640);
    EXPECT_FALSE(wb().f.PctrCpy2FName.isEmpty());
}

TEST_F(PictureCommands, ClipboardOfTheAddedBox) {
    FakeClipboard& clip = bench.fakes().clipboard;
    // With nothing on show the command must leave the clipboard alone and not put an empty image
    // there.
    ClpBGrfRcTr(wb(), 2);
    EXPECT_EQ(lbl(2), QStringLiteral("None Picture File Data"));
    EXPECT_TRUE(clip.image().isNull());
    showAdded();
    ClpBGrfRcTr(wb(), 2);
    EXPECT_EQ(lbl(2), QStringLiteral("AddPctrBx   Clipboard Copy"));
    EXPECT_EQ(clip.image(), wb().f.BxPctrV.image());

    clip.clear();
    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    clip.setImage(small);
    // With text and image both on the clipboard, the text takes precedence and the picture on show
    // stays at 200 pixels. Once the text is empty, the same call takes the 30 pixel image.
    clip.setText(QStringLiteral("text wins"));
    ClpBGrfShw(wb(), 2);
    EXPECT_EQ(wb().f.BxPctrV.widthPx(), 200);
    clip.setText(QString());
    ClpBGrfShw(wb(), 2);
    EXPECT_EQ(wb().f.AddPctrFName, QStringLiteral("ClpBrd.BMP"));
    // A picture from the clipboard has no file behind it, so it gets a fixed name and the length
    // 0.
    EXPECT_EQ(wb().f.AddPctrFLen, 0);
    EXPECT_EQ(wb().f.BxPctrV.widthPx(), 30);
    EXPECT_EQ(wb().f.BxPctrVVsbl, Shown);
}

// Three clears of growing reach: PctrBxClr empties the main box, AddPctrBxClr hides the added
// picture but keeps its source, and PctrMClr drops the source and the names as well. The states
// Cleared and None tell the last two apart.
TEST_F(PictureCommands, ClearsAndTheReDisplay) {
    FMain& f = wb().f;
    f.BxPctrF.loadPicture(source());
    f.PctrFName = QStringLiteral("/p/main.bmp");
    f.PctrFOpnDlg = 1;
    f.Lbl[4].setText(QStringLiteral("something"));
    // The text box is made visible for this one clear, after which ErrYPt must be 25, and is
    // hidden again before the next steps.
    f.BxTxD->setVisible(true);
    PctrBxClr(wb());
    EXPECT_TRUE(f.BxPctrF.picture().isNull());
    EXPECT_EQ(f.PctrFName, QString());
    EXPECT_EQ(f.PctrFOpnDlg, 0);
    EXPECT_EQ(lbl(4), QString());
    EXPECT_EQ(lbl(2), QStringLiteral("PictureBox Clear"));
    EXPECT_EQ(wb().m.ErrYPt, 25);
    f.BxTxD->setVisible(false);

    AddPctrReShw(wb());
    EXPECT_EQ(lbl(2), QStringLiteral("None FileData"));
    showAdded();
    f.AddPctrFOpnDlg = 1;
    // Magnified on purpose before the clear: the re-display must show the 200 pixel source with
    // factor 1, not the enlarged picture.
    magnifyAddedPicture(wb(), 2);
    AddPctrBxClr(wb());
    EXPECT_EQ(f.BxPctrVVsbl, Cleared);
    EXPECT_FALSE(f.BxPctrV.placedShown());
    EXPECT_EQ(f.AddPctrFOpnDlg, 0);
    // The source picture stays: shown again as loaded.
    AddPctrReShw(wb());
    EXPECT_EQ(f.BxPctrVVsbl, Shown);
    EXPECT_TRUE(f.BxPctrV.placedShown());
    EXPECT_EQ(f.BxPctrV.widthPx(), 200);
    EXPECT_EQ(f.PctrTrDX, 1);

    // With the source gone nothing is left to show again, so the state becomes None. A later
    // AddPctrBxClr must not turn that into Cleared, which would promise a picture that can be
    // brought back.
    PctrMClr(wb());
    EXPECT_EQ(f.BxPctrVVsbl, None);
    EXPECT_EQ(f.AddPctrFName, QString());
    EXPECT_EQ(f.PctrMFName, QString());
    EXPECT_TRUE(f.BxPctrM.picture().isNull());
    EXPECT_EQ(lbl(2), QStringLiteral("PictureMemory Clear"));
    // Cleared to state 0, the add-box clear does nothing.
    AddPctrBxClr(wb());
    EXPECT_EQ(f.BxPctrVVsbl, None);
}

TEST_F(PictureCommands, AddIntoTheMainPicturePaintsTheRebuiltPixels) {
    FMain& f = wb().f;
    AddPctrAddTr(wb());
    EXPECT_EQ(lbl(2), QStringLiteral("AddPicture   None Display"));
    showAdded();
    cutAddedPicture(wb(), PictureCut{150, 0, 0, 0});
    magnifyAddedPicture(wb(), 2);
    // An odd step and one move bring the picture away from the place the rebuild gave it, so the
    // pixels must be painted where it stands now.
    PctrMvDfTr(wb(), 7);
    moveAddedPictureKey(wb(), MoveKey::Down);
    // Picture and place are taken before the command, because adding clears the added box.
    const QImage added = f.BxPctrV.image().copy();
    const QPoint at = f.BxPctrV.placement().toPoint();
    AddPctrAddTr(wb());
    // The area is cut out of the main picture at that place and must match pixel for pixel, the
    // cut and the doubling included.
    EXPECT_EQ(f.BxPctrF.image().copy(QRect(at, added.size())), added);
    EXPECT_EQ(f.BxPctrVVsbl, Cleared);
    // The amounts are listed here as Left, Up, Right, Down, while the cut command reports Left,
    // Down, Up, Right.
    EXPECT_EQ(lbl(4), QStringLiteral("倍率 = 2    Left,Up,Right,Down = 150,0,0,0"));
    AddPctrAddTr(wb());
    EXPECT_EQ(lbl(2), QStringLiteral("AddPicture   None Display"));
}

TEST_F(PictureCommands, ChangeRecordMakesTheResultTheNewSource) {
    FMain& f = wb().f;
    showAdded();
    // Half size gives 100 pixels. Recording makes that the source, so the later factor 2 yields
    // 200; from the old source it would be 400.
    magnifyAddedPicture(wb(), 0.5);
    AddPctrChngRc(wb());
    EXPECT_EQ(f.BxPctrM.widthPx(), 100);
    EXPECT_EQ(f.BxPctrVVsbl, Shown);
    EXPECT_EQ(wb().m.BnryM[6].BnryMSw, 1);
    // Cut and magnify start from the new source now.
    magnifyAddedPicture(wb(), 2);
    EXPECT_EQ(f.BxPctrV.widthPx(), 200);

    // Takes the contents of the main box as the added picture, hence the width of 640.
    PctrBxDtShwAdd(wb());
    EXPECT_EQ(f.BxPctrV.widthPx(), 640);
    EXPECT_TRUE(lbl(2).endsWith(QStringLiteral("  Movement Alt＋[ LftDwnUpRght ]")));
    EXPECT_EQ(wb().m.BnryM[0].BnryMSw, 1);
}

// Both quantities are changed first, so that their return to the starting values can be seen. The
// step to the left is stored as a negative number, -10, beside the +20 to the right.
TEST_F(PictureCommands, PictureBoxInitializeClearsAndResetsTheSteps) {
    FMain& f = wb().f;
    f.BxPctrF.loadPicture(source());
    f.PctrFName = QStringLiteral("/p/main.bmp");
    PctrMvDfTr(wb(), 40);
    PntrMvDfTr(wb(), 40);
    PctrINI(wb());
    EXPECT_TRUE(f.BxPctrF.picture().isNull());
    EXPECT_EQ(f.PctrFName, QString());
    EXPECT_EQ(f.PctrMvDfPs, 20);
    EXPECT_EQ(f.PctrMvDfMs, -10);
    EXPECT_EQ(f.PntrMvDfN, 10);
    const auto& s = wb().settings.cur;
    EXPECT_EQ(lbl(4), QStringLiteral("  PFnSz=") + plainNumber(s.PFnSz) + QStringLiteral("  PFClr=") +
                          colourText(s.PFClr));
    EXPECT_EQ(lbl(2), QStringLiteral("PctrBx (XY AxisColor, BackColor, Font)  Initialize"));
}

TEST_F(PictureCommands, FontAndColourDialogs) {
    FakeDialogs& dialogs = bench.fakes().dialogs;
    auto& s = wb().settings.cur;
    const QString name = s.PFnNm;
    // An empty answer stands for a cancelled dialog. The command then sets StopSw to Cancelled and
    // must change neither the font nor the status line.
    dialogs.queueFont(std::nullopt);
    wb().f.Lbl[2].setText(QStringLiteral("kept"));
    PctrFont_Click(wb());
    EXPECT_EQ(wb().m.StopSw, rt::Cancelled);
    EXPECT_EQ(s.PFnNm, name);
    EXPECT_EQ(lbl(2), QStringLiteral("kept"));

    // StopSw keeps the cancel until it is reset, so it is cleared by hand before the next dialog.
    wb().m.StopSw = 0;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    dialogs.queueFont(chosen);
    PctrFont_Click(wb());
    EXPECT_EQ(s.PFnNm, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(s.PFnSz, 14);
    // 1010 is the stored form of the two styles chosen above, bold and underline.
    EXPECT_EQ(s.PFnOt, 1010);
    EXPECT_TRUE(wb().f.BxPctrF.font().bold());
    EXPECT_EQ(lbl(2), QString());
    EXPECT_EQ(lbl(4), QStringLiteral("  PFnSz=14  PFClr=") + colourText(s.PFClr));

    // The cancelled colour dialog must leave the colour as it is. The accepted one has to reach
    // the setting, the box itself and the label, where 0x00FF00 appears as FF00.
    dialogs.queueColour(std::nullopt);
    const int colour = s.PFClr;
    PctrFntColor_Click(wb());
    EXPECT_EQ(s.PFClr, colour);
    wb().m.StopSw = 0;
    dialogs.queueColour(0x00FF00);
    PctrFntColor_Click(wb());
    EXPECT_EQ(s.PFClr, 0x00FF00);
    EXPECT_EQ(wb().f.BxPctrF.foreColor(), 0x00FF00);
    EXPECT_EQ(lbl(4), QStringLiteral("  PFnSz=14  PFClr=FF00"));
    EXPECT_EQ(dialogs.unexpectedCount(), 0);
}

// A plain right click describes the picture file, one with Ctrl the box as it is now. For the main
// box without a file the plain click finds nothing and also empties the label.
TEST_F(PictureCommands, RightClicksDescribeAndGiveTheFocusBack) {
    FMain& f = wb().f;
    f.Lbl[4].setText(QStringLiteral("old"));
    mainPictureRightClick(wb(), Qt::NoModifier);
    EXPECT_EQ(lbl(2), QStringLiteral("None FileData"));
    EXPECT_EQ(lbl(4), QString());
    mainPictureRightClick(wb(), Qt::ControlModifier);
    EXPECT_EQ(lbl(2), QStringLiteral("PictureBox"));
    // 640 x 320 pixels at 4 bytes are 819200 bytes.
    EXPECT_EQ(lbl(4), QStringLiteral("32bit 819200[B]  640*320[Pixel]  PctrBx"));

    showAdded();
    // The cut makes box and file differ: the box has 190 x 100 x 4 = 76000 bytes, the source
    // behind it still 80000.
    cutAddedPicture(wb(), PictureCut{150, 0, 0, 0});
    addedPictureRightClick(wb(), Qt::ControlModifier);
    EXPECT_EQ(lbl(2), QStringLiteral("AddPictureBox"));
    EXPECT_EQ(lbl(4), QStringLiteral("32bit 76000[B]  190*100[Pixel]  AddPctrBx"));
    // Counted just before the click, so the check below sees exactly one return of the focus
    // whatever happened earlier.
    const int focus = f.memTFX.focusCount();
    addedPictureRightClick(wb(), Qt::NoModifier);
    EXPECT_EQ(lbl(4), QStringLiteral("32bit 80000[B]  200*100[Pixel]  AddPctrBxFile"));
    EXPECT_EQ(f.memTFX.focusCount(), focus + 1);
}

TEST_F(PictureCommands, MouseOverTheAddedPicture) {
    FMain& f = wb().f;
    showAdded();
    // Without the pointer display switched on, a mouse move is not taken and returns false. A
    // click with Shift switches it on, GrfPtSw = 2, and a second one switches it off again.
    EXPECT_FALSE(addedPictureMouseMove(wb(), 5, 6));
    addedPictureLeftClick(wb(), 5, 6, Qt::ShiftModifier);
    EXPECT_EQ(f.GrfPtSw, 2);
    EXPECT_TRUE(addedPictureMouseMove(wb(), 12, 34));
    EXPECT_EQ(lbl(3), QStringLiteral("12   34"));
    PntrMvDfTr(wb(), 25);
    // A click without Shift reports instead of switching: the place, both step quantities and the
    // factor. The 20 is the picture step, which has not been changed here.
    addedPictureLeftClick(wb(), 120, 60, Qt::NoModifier);
    EXPECT_TRUE(lbl(2).endsWith(QStringLiteral("    Pointer Movement Quantity = 25"))) << lbl(2).toStdString();
    EXPECT_TRUE(lbl(4).startsWith(QStringLiteral("120  60    Picture Dffrnc = 20  倍率 = 1")))
        << lbl(4).toStdString();
    addedPictureLeftClick(wb(), 5, 6, Qt::ShiftModifier);
    EXPECT_EQ(f.GrfPtSw, 0);
}

TEST_F(PictureCommands, LabelCyclesSkipEmptyStepsAndAltShowsTheCaption) {
    FMain& f = wb().f;
    f.PctrFName = QStringLiteral("/p/main.bmp");
    f.L4Cptn = QStringLiteral("kept four");
    // Read once, since this text follows the main picture's name whenever that name is shown.
    const QString font = pictureFontText(wb());
    // No serial link, no added picture, no data text file, no media: 1 and 5 alternate.
    QStringList seen;
    // Four clicks are two full rounds, which shows that the cycle starts again after the last
    // step.
    for (int i = 0; i < 4; ++i) {
        Lbl4Click(wb(), Qt::NoModifier);
        seen << lbl(4);
    }
    EXPECT_EQ(seen, QStringList({QStringLiteral("/p/main.bmp") + font, QStringLiteral("kept four"),
                                 QStringLiteral("/p/main.bmp") + font, QStringLiteral("kept four")}));
    // The last round ended on the kept caption, so the next click begins at the main picture
    // again. With two more names set, the four clicks now make one round.
    f.AddPctrFName = QStringLiteral("/p/added.gif");
    f.DtFNm = QStringLiteral("/p/data.txt");
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        Lbl4Click(wb(), Qt::NoModifier);
        seen << lbl(4);
    }
    EXPECT_EQ(seen, QStringList({QStringLiteral("/p/main.bmp") + font, QStringLiteral("/p/added.gif (AddPctrBx)"),
                                 QStringLiteral("/p/data.txt (DtTxtBx)"), QStringLiteral("kept four")}));
    // The media file in use is step 4, between the data text's name and the kept caption.
    f.media.MdFPth = QStringLiteral("/p/song.mp3");
    seen.clear();
    // One click more than before, because the media file adds a fifth step.
    for (int i = 0; i < 5; ++i) {
        Lbl4Click(wb(), Qt::NoModifier);
        seen << lbl(4);
    }
    EXPECT_EQ(seen, QStringList({QStringLiteral("/p/main.bmp") + font, QStringLiteral("/p/added.gif (AddPctrBx)"),
                                 QStringLiteral("/p/data.txt (DtTxtBx)"), QStringLiteral("/p/song.mp3"),
                                 QStringLiteral("kept four")}));

    f.L3Cptn = QStringLiteral("PgEnd  VB");
    Lbl3Click(wb(), Qt::NoModifier);
    EXPECT_EQ(lbl(3), QStringLiteral("PgEnd  VB"));

    FakeDialogs& dialogs = bench.fakes().dialogs;
    // One answer for each of the two Alt clicks below, which show the label in a message box
    // instead of moving the cycle on.
    dialogs.queueMessage(IDialogs::Answer::Ok);
    dialogs.queueMessage(IDialogs::Answer::Ok);
    // Label 3 is emptied to see what stands in for a missing text: the name of the column. Label 4
    // still holds its caption, and that is shown.
    f.Lbl[3].clear();
    Lbl3Click(wb(), Qt::AltModifier);
    Lbl4Click(wb(), Qt::AltModifier);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("MessageColumn (DownLeft)"));
    EXPECT_EQ(dialogs.asked()[1].text, QStringLiteral("kept four"));
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral(" "));
}

TEST_F(PictureCommands, PictureWordsOfTheLanguage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.bmp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bitmapBytes(source()));
    }
    // The program words take the path from a J memory: the 12 in %JFL12 is its number, and the
    // ending says where the picture goes, AP to the added box and Pc to the main box.
    wb().m.MmryJ[12] = path;
    RunResult r = bench.run(QStringLiteral("%JFL12AP 5'"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(wb().f.BxPctrVVsbl, Shown);
    EXPECT_EQ(wb().f.AddPctrFName, path);
    EXPECT_EQ(wb().f.Lbl[4].text(), path);
    r = bench.run(QStringLiteral("%AC 5'"));
    EXPECT_EQ(wb().f.BxPctrVVsbl, Cleared);
    // "%PC" clears the main box in full: the picture and its name, not only the drawing.
    r = bench.run(QStringLiteral("%JFL12Pc 5' %PC "));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_TRUE(wb().f.BxPctrF.picture().isNull());
    EXPECT_EQ(wb().f.PctrFName, QString());
    // The main picture is loaded again first, so that %PMC has a name to remove; the check on
    // PctrFName would otherwise pass without it.
    r = bench.run(QStringLiteral("%JFL12Pc %PMC "));
    EXPECT_EQ(r.status, QStringLiteral("PictureMemory Clear"));
    EXPECT_EQ(wb().f.BxPctrVVsbl, None);
    EXPECT_EQ(wb().f.PctrFName, QString());
    // A missing file: "None File", tmp 0, and the run goes on.
    wb().m.MmryJ[12] = dir.filePath(QStringLiteral("missing.bmp"));
    r = bench.run(QStringLiteral("%JFL12Pc '"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(r.tmp, 0);
    // Program Initialize clears the picture memories with the others.
    wb().m.MmryJ[12] = path;
    bench.run(QStringLiteral("%JFL12AP "));
    ASSERT_EQ(wb().f.BxPctrVVsbl, Shown);
    PgINI(wb());
    EXPECT_EQ(wb().f.BxPctrVVsbl, None);
    EXPECT_TRUE(wb().f.BxPctrM.picture().isNull());
}

TEST_F(PictureCommands, CommandLinePictureIsCentredAtTheFirstMaximise) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.bmp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bitmapBytes(source()));
    }
    // A failed open must not set LoadAddPctr, or the first maximise would try to centre a picture
    // that is not there.
    EXPECT_FALSE(openCommandLinePicture(wb(), dir.filePath(QStringLiteral("none.bmp"))));
    EXPECT_EQ(wb().f.LoadAddPctr, 0);
    ASSERT_TRUE(openCommandLinePicture(wb(), path));
    EXPECT_EQ(wb().f.LoadAddPctr, 1);
    wb().f.BxPctrF.resize(1200, 800);   // maximised
    centreCommandLinePicture(wb());
    // The flag is used up by the first centring, and this is what keeps later resizes from moving
    // a picture the user may have placed.
    EXPECT_EQ(wb().f.LoadAddPctr, 0);
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, (1200 - 200) / 2 * 15.0);
    EXPECT_DOUBLE_EQ(wb().f.PctrVTp, (800 - 100) / 2 * 15.0);
    wb().f.BxPctrF.resize(800, 600);    // later resizes leave it where it is
    centreCommandLinePicture(wb());
    // Centred again in 800 pixels the left edge would be at 300 x 15 = 4500; it has to stay at 500
    // x 15 = 7500.
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, (1200 - 200) / 2 * 15.0);
}

TEST_F(PictureCommands, RequestsWhileAStepRunsAreDropped) {
    FMain& f = wb().f;
    showAdded();
    f.Lbl[4].setText(QStringLiteral("as it was"));
    // Either flag alone must hold off a new description. The pointers let the same checks run once
    // with the rebuild marked as busy and once with the description.
    for (int16_t* busy : {&f.PctrTrSw, &f.GtDIBtsSw}) {
        *busy = 4;   // a rebuild or a description let window events in
        PctrClrDt(wb(), DescribeMode::AddedImage);
        // A dropped request leaves GtDIBtsSw at 2, also when it was the other flag that was busy,
        // and does not touch the label.
        EXPECT_EQ(f.GtDIBtsSw, 2);
        EXPECT_EQ(lbl(4), QStringLiteral("as it was"));
        *busy = 0;
        // Both flags go back to 0, so that the second round meets just the one it sets itself.
        f.GtDIBtsSw = 0;
    }
    // Neither a move nor a rebuild starts while a description reads.
    f.GtDIBtsSw = 10;
    // The place is remembered because a dropped move gives no message; that nothing moved is the
    // only sign. The rebuild reports its refusal by returning false.
    const QPointF at = f.BxPctrV.placement();
    moveAddedPictureKey(wb(), MoveKey::Right);
    EXPECT_EQ(f.BxPctrV.placement(), at);
    EXPECT_FALSE(rebuildAddedPicture(wb()));
}
