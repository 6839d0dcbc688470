/*
 * Checks the pixel layout, the closing keys and the reported answers of the notice, question and
 * about boxes. Expected positions follow from a screen 640 pixels wide and characters 8 pixels
 * wide. Closing is observed through recordClosing, which has to be attached before the key or
 * click that closes a box. Keys go in through press, whose result tells whether the box took them,
 * and clicks through clickAt in screen pixels. The language table is loaded first, because texts
 * and shortcut keys are compared with its entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "toolkit/Alignment.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "windows/AboutBox.h"
#include "windows/NoticeBox.h"
#include "windows/QuestionBox.h"
#include "windows/WindowAction.h"

namespace {

class BoxesTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test compares labels against a
    // table that was not loaded.
    void SetUp() override { ASSERT_TRUE(loadLanguage()) << "language.dat not found"; }
};

// Counts the close reports of a window and keeps what the window answered while closing.
struct CloseRecord {
    int calls = 0;
    // Empty before a close and also after a close without an answer, so an empty value proves a
    // close only together with calls.
    std::string answer;
};

// Works for any box with setWindowListener and getActionCommand. The listener keeps references to
// both arguments, so the record must still exist when the box closes.
template <class Box>
void recordClosing(Box& box, CloseRecord& record) {
    box.setWindowListener(new WindowAction([&box, &record] {
        ++record.calls;
        // Read inside the listener on purpose: a box that set its answer only after reporting
        // would leave an empty string here.
        record.answer = box.getActionCommand().data();
    }));
}

TEST_F(BoxesTest, NoticeBoxIsAsWideAsItsTextAndCentredOnTheScreen) {
    // The width is 8 pixels per character plus 28, but at least 100. Eleven characters give 88 +
    // 28 = 116, so x is (640 - 116) / 2 = 262 and the 60 pixel wide button starts at (116 - 60) /
    // 2 = 28. One character would give 36, so the minimum of 100 applies and the button starts at
    // 20.
    struct Case {
        std::string text;
        int width, x, okX;
    };
    const Case cases[] = {
        // The text's indent of 14 pixels is kept free on both sides; the OK button always
        // fits.
        {"Eleven char", 116, 262, 28},
        {std::string(48, 'x'), 412, 114, 176},
        {"A", 100, 270, 20},
    };
    for (const Case& c : cases) {
        NoticeBox box{String(c.text.c_str())};
        SCOPED_TRACE(c.text);
        EXPECT_EQ(box.getWidth(), c.width);
        EXPECT_EQ(box.getHeight(), 150);
        EXPECT_EQ(box.getX(), c.x);
        EXPECT_EQ(box.getY(), 100);
        EXPECT_EQ(box.getOkButton()->getPosition().x, c.okX);
        EXPECT_EQ(box.getOkButton()->getPosition().y, 90);
        EXPECT_EQ(box.getOkButton()->getSize().x, 60);
        EXPECT_EQ(box.getTextLabel()->getX(), 9);
        EXPECT_EQ(box.getTextLabel()->getY(), 50);
        EXPECT_STREQ(box.getTextLabel()->getLabel().data(), c.text.c_str());
    }
}

TEST_F(BoxesTest, DefaultNoticeTellsThatTheFunctionIsNotThereYet) {
    NoticeBox box;
    // Built from the language table rather than written out, so the check holds for whichever
    // language the table carries.
    const std::string expected = std::string(languageText(TextSlot::kNotAvailable)) + ", " +
                                 languageText(TextSlot::kSorry) + " :-(";
    EXPECT_EQ(box.getTextLabel()->getLabel().data(), expected);
    EXPECT_EQ(box.getWidth(), 8 * static_cast<int>(expected.size()) + 28);
}

TEST_F(BoxesTest, NoticeClosesOnAltOEnterEscapeAndTheMouse) {
    // Alt+O arrives as 0x1800, with the key's code in the high byte and no character in the low
    // one; Enter is 10 and Escape 27.
    for (uint16_t key : {uint16_t(0x1800), uint16_t(10), uint16_t(27)}) {
        SCOPED_TRACE(key);
        NoticeBox box;
        CloseRecord record;
        recordClosing(box, record);
        // A key that means nothing to the box must be reported as not taken (0) and leave it open;
        // only then does the close below prove anything about the closing key.
        EXPECT_EQ(press(box, 'x'), 0);
        EXPECT_EQ(box.isClosed(), 0);
        EXPECT_EQ(press(box, key), 1);
        EXPECT_EQ(box.isClosed(), 1);
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(record.answer, "");
    }
    {
        NoticeBox box;
        CloseRecord record;
        recordClosing(box, record);
        // The OK button's middle in screen pixels: frame corner, client inset, button place.
        const Point ok = box.getOkButton()->getPosition();
        // The last terms, 30 and 9, are half of the button's 60 by 18 pixels.
        clickAt(box, static_cast<int16_t>(box.getX() + 5 + ok.x + 30),
                static_cast<int16_t>(box.getY() + 20 + ok.y + 9));
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(box.isClosed(), 1);
    }
}

TEST_F(BoxesTest, MovedAndResizedNoticeKeepsItsButtonAndLaysItsPanelOutAgain) {
    NoticeBox box;
    const Point before = box.getOkButton()->getPosition();
    box.setPosition(100, 100);
    // Width and height both differ from the default notice's, so the panel has to be laid out
    // anew: 450 - 2 - 4 = 444 wide and 170 - 20 - 5 = 145 high, while the button stays where it
    // was inside it.
    box.setSize(450, 170);
    EXPECT_EQ(box.getOkButton()->getPosition().x, before.x);
    EXPECT_EQ(box.getOkButton()->getPosition().y, before.y);
    // The one child fills the new client area.
    EXPECT_EQ(box.getPanel()->getWidth(), 450 - 2 - 4);
    EXPECT_EQ(box.getPanel()->getHeight(), 170 - 20 - 5);
}

TEST_F(BoxesTest, QuestionButtonsAreCentredInTheirRow) {
    QuestionBox box{String("Save?")};
    EXPECT_EQ(box.getX(), 120);
    EXPECT_EQ(box.getY(), 100);
    // Three buttons of 60 pixels with gaps of 20 make a row of 220. At width 400 it starts at (400
    // - 220) / 2 = 90; at the odd width 261 the half of 41 is rounded down to 20. The row's y is
    // the height less 60.
    struct Case {
        int w, h;
        int x0, y;
    };
    // The constructor's own size first, then two more.
    const Case cases[] = {{400, 150, 90, 90}, {500, 200, 140, 140}, {261, 100, 20, 40}};
    for (const Case& c : cases) {
        box.setSize(static_cast<int16_t>(c.w), static_cast<int16_t>(c.h));
        SCOPED_TRACE(c.w);
        Button* buttons[] = {box.getYesButton(), box.getNoButton(), box.getCancelButton()};
        for (int k = 0; k < 3; ++k) {
            // Neighbouring buttons are 80 pixels apart, the button's 60 plus the gap of 20.
            EXPECT_EQ(buttons[k]->getPosition().x, c.x0 + 80 * k);
            EXPECT_EQ(buttons[k]->getPosition().y, c.y);
            EXPECT_EQ(buttons[k]->getSize().x, 60);
            EXPECT_EQ(buttons[k]->getSize().y, 18);
        }
    }
    EXPECT_STREQ(box.getQuestionLabel()->getLabel().data(), "Save?");
}

TEST_F(BoxesTest, QuestionRecordsThePressedAnswerWhileItsListenerRuns) {
    for (int slot : {151, 150, 8}) {
        SCOPED_TRACE(slot);
        // Without a shortcut in the table the press below would send key 0 and test no answer at
        // all.
        ASSERT_NE(languageKey(slot), 0);
        // By the answer's shortcut key.
        {
            QuestionBox box{String("Q")};
            CloseRecord record;
            recordClosing(box, record);
            // No answer may be there before a button is pressed, or the comparison after the key
            // could pass on a leftover value.
            EXPECT_EQ(box.getActionCommand().length(), 0);
            EXPECT_EQ(press(box, static_cast<uint16_t>(languageKey(slot))), 1);
            EXPECT_EQ(record.calls, 1);
            EXPECT_EQ(record.answer, languageText(slot));
            // Further keys after closing do not report again.
            press(box, 'x');
            EXPECT_EQ(record.calls, 1);
        }
        // By the mouse.
        {
            QuestionBox box{String("Q")};
            CloseRecord record;
            recordClosing(box, record);
            Button* button = slot == 151   ? box.getYesButton()
                             : slot == 150 ? box.getNoButton()
                                           : box.getCancelButton();
            const Point at = button->getPosition();
            clickAt(box, static_cast<int16_t>(box.getX() + 5 + at.x + 30),
                    static_cast<int16_t>(box.getY() + 20 + at.y + 9));
            EXPECT_EQ(record.calls, 1);
            EXPECT_EQ(record.answer, languageText(slot));
        }
    }
}

TEST_F(BoxesTest, QuestionIgnoresKeysThatAreNoAnswer) {
    QuestionBox box{String("Q")};
    CloseRecord record;
    recordClosing(box, record);
    // The bare letter y, Alt+O, which closes the other two boxes, and Tab must all leave the
    // question open, so that it cannot be answered by accident.
    for (uint16_t key : {uint16_t('y'), uint16_t(0x1800), uint16_t(9)}) press(box, key);
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(box.isClosed(), 0);
}

// Enter gives the default answer (the first, save), Escape cancels.
TEST_F(BoxesTest, QuestionTakesEnterAsItsDefaultAndEscapeAsCancel) {
    // The slots are those of the answers' texts: Enter must report the same text as the yes button
    // (151), Escape the same as the cancel button (8).
    const struct {
        uint16_t key;
        int slot;
    } cases[] = {{10, 151}, {27, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QuestionBox box{String("Q")};
        CloseRecord record;
        recordClosing(box, record);
        press(box, c.key);
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(record.answer, languageText(c.slot));
    }
}

TEST_F(BoxesTest, AboutBoxStacksFourCentredLinesOverItsButton) {
    AboutBox box;
    EXPECT_EQ(box.getX(), 80);
    EXPECT_EQ(box.getY(), 100);
    EXPECT_EQ(box.getWidth(), 480);
    EXPECT_EQ(box.getHeight(), 250);
    // Listed from top to bottom, since the loop derives the expected y from the index: 0, 45, 90
    // and 135. The panel with the button follows at 4 * 45 = 180.
    Label* labels[] = {box.getBannerLabel(), box.getVersionLabel(), box.getThirdLabel(),
                       box.getFourthLabel()};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(labels[k]->getY(), 45 * k);
        EXPECT_EQ(labels[k]->getHeight(), 45);
        EXPECT_EQ(labels[k]->getAlignment().getHorizontal(), Alignment::CENTER);
    }
    EXPECT_EQ(box.getPanel()->getY(), 180);
    EXPECT_STREQ(box.getBannerLabel()->getLabel().data(), "Vellicor Personal Accounting Software");
    EXPECT_EQ(std::string(box.getVersionLabel()->getLabel().data()),
              std::string(languageText(TextSlot::kVersion)) + " 0.08 release build 0013");
    EXPECT_EQ(box.getOkButton()->getPosition().x, 190);
    EXPECT_EQ(box.getOkButton()->getPosition().y, 10);
}

TEST_F(BoxesTest, AboutBoxClosesOnEnterEscapeAndAltOWithAnEmptyAnswer) {
    for (uint16_t key : {uint16_t(10), uint16_t(27), uint16_t(0x1800)}) {
        AboutBox box;
        CloseRecord record;
        recordClosing(box, record);
        EXPECT_EQ(press(box, 'x'), 0);
        EXPECT_EQ(press(box, key), 1);
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(record.answer, "");
    }
}

}  // namespace
