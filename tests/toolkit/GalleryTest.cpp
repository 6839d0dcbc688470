// One screen with every widget of the toolkit, compared with a golden picture.
//
// The golden picture is tests/toolkit/data/gallery.png. After an intended change of the
// drawing, refresh it with
//   VELLICOR_UPDATE_GOLDEN=1 build/tests/toolkit_tests --gtest_filter=Gallery.*
// and look at the new picture before committing it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "services/LanguageTable.h"
#include "support/PngFile.h"
#include "toolkit/CanvasMenu.h"
#include "toolkit/CanvasMenuItem.h"
#include "toolkit/Frame.h"
#include "toolkit/Label.h"
#include "toolkit/MenuBar.h"
#include "toolkit/MsgBox.h"
#include "toolkit/ScrollPan.h"
#include "toolkit/SpreadSheet.h"
#include "toolkit/TextArea.h"
#include "toolkit/TextField.h"

namespace fs = std::filesystem;

namespace {

// The message box takes its OK label from the language table: give it one English record set.
void loadOkText() {
    std::string records(LanguageTable::kSlots * LanguageTable::kRecordSize, '\0');
    char* ok = &records[43 * LanguageTable::kRecordSize];
    std::memcpy(ok + LanguageTable::kEnglishOffset, "OK", 2);
    ok[LanguageTable::kEnglishSize] = 0x00;
    ok[LanguageTable::kEnglishSize + 1] = 0x18;
    std::istringstream in(records);
    LanguageTable::readRecords(in, LanguageTable::English);
}

void drawGallery(Graphics& g) {
    // The main window's background.
    g.setColor(Color(190, 190, 190));
    g.fillRect(0, 0, 640, 480);

    // A window holding a focused text field, a scroll pane with a text area, a label and a
    // grid of entries. The grid clips in screen coordinates and gives the whole screen back
    // afterwards, so it is the window's last child and placed by screen position.
    Frame frame;
    frame.setPosition(10, 40);
    frame.setSize(620, 430);
    Label caption(String("Name:"));
    caption.setPosition(160, 72);
    caption.setSize(50, 19);
    caption.setForeground(Color::black);
    TextField field;
    field.setPosition(210, 70);
    field.setSize(200, 19);
    field.addText(String("Household 2003"));
    field.setFocus(1);
    TextArea area;
    area.setSize(175, 95);
    area.setEditable(0);
    area.addText(
        String("Notes for December:\nRent is due on the 5th.\nInsurance twice a "
               "year.\nCheck the card statement.\nSave before printing."));
    ScrollPan pane(0);
    pane.setPosition(420, 5);
    pane.setSize(190, 110);
    pane.setContent(&area, 0);

    SpreadSheet grid(22, 5, 0);
    grid.setPosition(15, 190);
    grid.setSize(610, 275);
    const char* headers[5] = {"Date", "Code", "Description", "Income", "Balance"};
    const int16_t widths[5] = {85, 55, 221, 100, 100};
    for (int16_t c = 0; c < 5; ++c) {
        grid.setHeaderLabel(c, String(headers[c]));
        grid.setColumnWidth(c, widths[c]);
    }
    grid.setColumnEnterable(4, 0);
    const char* rows[4][5] = {{"1.12.2003", "1", "Salary", "2100.00", "2100.00"},
                              {"5.12.2003", "2", "Rent", "-450.00", "1650.00"},
                              {"9.12.2003", "", "Groceries", "-61.35", "1588.65"},
                              {"12.12.2003", "3", "Insurance", "-120.00", "1468.65"}};
    for (int16_t r = 0; r < 4; ++r) {
        String texts[5];
        for (int c = 0; c < 5; ++c) texts[c].set(rows[r][c]);
        grid.setRowTexts(r, texts);
    }
    grid.selectRow(4);

    frame.add(&caption);
    frame.add(&field);
    frame.add(&pane);
    frame.add(&grid);
    frame.paint(g);

    // A question on top of it all.
    MsgBox box(String("Save the changes to the file?"), 4 | 2);
    box.setPosition(150, 330);
    box.paint(g);

    // The menu bar with the File menu dropped down and one item under the pointer.
    MenuBar bar;
    bar.setEnabled(1);
    bar.setSize(639, 26);
    bar.setSpacing(12, 3);
    CanvasMenu file(String("~F~ile"), 3, 0x2100), edit(String("~E~dit"), 2, 0x1200),
        sheets(String("~S~heets"), 2, 0x1F00);
    bar.addMenu(&file);
    bar.addMenu(&edit);
    bar.addMenu(&sheets);
    CanvasMenuItem items[4] = {{String("New       Ctrl+N"), 14, 0},
                               {String("Open      F3"), 0x3D00, 0},
                               {String("Save as   F12"), 0x8600, 5},
                               {String("Exit      Alt+X"), 0x2D00, 1}};
    for (CanvasMenuItem& item : items) file.addItem(&item);
    bar.paint(g);
    MouseState press = mouseAt(20, 10);
    ASSERT_EQ(bar.mousePressed(&press), 1);
    bar.repaint(g);
    MouseState over = mouseAt(40, static_cast<int16_t>(items[2].getY() + 6));
    ASSERT_EQ(bar.mouseMoved(&over), 1);
    bar.repaint(g);
    // Close it only after the picture is taken (the bar owns no screen afterwards).
    std::string error;
    ASSERT_TRUE(FrameBuffer::screen().writePng("gallery-shot.png", error)) << error;
    MouseState away = mouseAt(600, 300);
    bar.mouseClicked(&away);
    bar.repaint(g);
}

TEST(Gallery, EveryWidgetMatchesTheGoldenPicture) {
    char tmpl[] = "/tmp/vellicor-gallery-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    // An empty data folder: the scroll pane finds none of its arrow pictures, so the picture
    // does not depend on which data files the build has made.
    const char* oldData = std::getenv("VELLICOR_DATA_DIR");
    const std::string savedData = oldData ? oldData : "";
    setenv("VELLICOR_DATA_DIR", dir.c_str(), 1);
    loadOkText();
    drawGallery(widgetScreen());
    LanguageTable::clear();
    if (oldData) {
        setenv("VELLICOR_DATA_DIR", savedData.c_str(), 1);
    } else {
        unsetenv("VELLICOR_DATA_DIR");
    }
    fs::current_path(old);

    const std::string shot = (dir / "gallery-shot.png").string();
    const std::string golden = std::string(VELLICOR_TEST_DATA) + "/gallery.png";
    if (std::getenv("VELLICOR_UPDATE_GOLDEN"))
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    Png got, want;
    ASSERT_TRUE(readPng(shot, got));
    ASSERT_TRUE(readPng(golden, want)) << "missing " << golden;
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    size_t differing = 0;
    for (size_t i = 0; i < got.rgb.size(); i += 3)
        differing += got.rgb[i] != want.rgb[i] || got.rgb[i + 1] != want.rgb[i + 1] ||
                     got.rgb[i + 2] != want.rgb[i + 2];
    EXPECT_EQ(differing, 0u);
    fs::remove_all(dir);
}

}  // namespace
