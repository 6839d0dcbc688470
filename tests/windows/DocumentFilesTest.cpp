/*
 * Tests opening, saving and save-as of the accounting document, including their failures, against
 * real files and real sheets. FakeHost stands in for the application: it owns the sheets, keeps
 * the windows that DocumentFiles shows and counts the calls it receives. A test starts a command,
 * fetches the newest dialog or box from the host, feeds it keys or clicks, and then looks at the
 * host's state and the files. Commands that need a name go on only when their dialog closes, so
 * results are checked after the key press. Write failures are provoked through AtomicFile's fault
 * injector or through unusable paths.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "format/AtomicFile.h"
#include "format/BankEntry.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"
#include "toolkit/Button.h"
#include "toolkit/FileChooser.h"
#include "toolkit/Label.h"
#include "toolkit/TextField.h"
#include "windows/DocumentFiles.h"
#include "windows/DocumentHost.h"
#include "windows/FileDialog.h"
#include "windows/NoticeBox.h"
#include "windows/QuestionBox.h"

namespace {

// Enter is expected as a line feed (10), not as a carriage return (13).
constexpr uint16_t kEnter = 10;
constexpr uint16_t kEscape = 27;

// The application's side of opening and saving, with the real sheets.
class FakeHost : public DocumentHost {
public:
    // The sheets must exist from the start, because reading, saving and the changed marks go
    // through these pointers without a null check.
    FakeHost() { resetSheets(); }

    String getFileName() override { return fileName; }
    void setFileName(const String& name) override { fileName = name; }
    // The order bank, cash, due, card must match saveSheets: the sheets follow one another in a
    // single stream, and each read continues where the one before stopped.
    void readSheets(std::istream& in) override {
        bank->read(in);
        cash->read(in);
        due->read(in);
        card->read(in);
    }
    int16_t saveSheets(std::ostream& out) override {
        // The chain stops at the first sheet that fails, so later sheets are then not written.
        const bool all = bank->save(out) == 1 && cash->save(out) == 1 && due->save(out) == 1 &&
                         card->save(out) == 1;
        // refuseSave takes effect only after the sheets have written, so a test gets complete
        // output that is nevertheless reported as failed.
        return all && !refuseSave ? 1 : 0;
    }
    void setModified(int16_t flag) override {
        bank->setModified(flag);
        cash->setModified(flag);
        due->setModified(flag);
        card->setModified(flag);
    }
    int16_t isModified() override {
        // One changed sheet is enough to make the whole document count as changed.
        return bank->isModified() || cash->isModified() || due->isModified() || card->isModified()
                   ? 1
                   : 0;
    }
    // Clears the name as well as the data, so checks on fileName after a reset see an empty
    // string. Windows already shown stay in their lists.
    void resetDocument() override {
        fileName = String("");
        resetSheets();
        ++resets;
    }
    void closeAccountFrame() override { ++accountFrameCloses; }
    void requestRepaint() override { ++repaints; }
    void setQuit(int16_t flag) override { quit = flag; }
    // Takes ownership of the window. Closed windows are not removed, so a test can still inspect a
    // dialog after it has closed.
    void showModal(Frame* window) override { modal.emplace_back(window); }
    void showPopup(Frame* window) override { popup.emplace_back(window); }

    // Replaces the sheets with new, empty ones. The old ones are destroyed, so an entry pointer
    // taken from them must not be used afterwards.
    void resetSheets() {
        bank = std::make_unique<BankAccount>();
        cash = std::make_unique<Cashbook>();
        due = std::make_unique<DueDate>();
        card = std::make_unique<CreditCard>();
    }
    // The newest modal window of the given kind, or null.
    template <class W>
    W* last() {
        // Walks backwards because new windows are appended. A closed window is found too, so a
        // test that needs an open one checks isClosed itself.
        for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
            if (auto* w = dynamic_cast<W*>(it->get())) return w;
        }
        return nullptr;
    }
    // Counts the windows of this kind shown so far, closed ones included: a save-as dialog
    // followed by an open dialog gives 2.
    template <class W>
    int count() {
        int n = 0;
        // The comparison yields a bool, which adds 1 for a window of type W and 0 for another.
        for (auto& w : modal) n += dynamic_cast<W*>(w.get()) != nullptr;
        return n;
    }
    // Appends a booking to the bank sheet, which also marks that sheet as changed. The sign picks
    // the column: -450 goes as "450.000000" into the fourth text, 1200 as "1200.000000" into the
    // fifth, and the other one stays empty.
    void addBooking(const char* text, double amount) {
        String texts[6] = {String("1"),
                           String("5.12.2003"),
                           String(text),
                           String(amount < 0 ? std::to_string(-amount).c_str() : ""),
                           String(amount >= 0 ? std::to_string(amount).c_str() : ""),
                           String()};
        // The index just past the last entry makes this an append instead of an overwrite.
        bank->setEntryAt(bank->entryCount(), texts);
    }

    String fileName;
    std::unique_ptr<BankAccount> bank;
    std::unique_ptr<Cashbook> cash;
    std::unique_ptr<DueDate> due;
    std::unique_ptr<CreditCard> card;
    bool refuseSave = false;
    int resets = 0;
    int accountFrameCloses = 0;
    int repaints = 0;
    int16_t quit = 0;
    // Holding pointers keeps the windows in place when the vector grows, so a box fetched earlier
    // stays valid after its closing has added a dialog.
    std::vector<std::unique_ptr<Frame>> modal;
    std::vector<std::unique_ptr<Frame>> popup;
};

class DocumentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadLanguage()) << "language.dat not found";
        ASSERT_TRUE(folder.ok());
    }
    // The injector is shared by the whole program and would make saves in later tests fail. This
    // also runs when a test stops at a fatal assertion before its own reset.
    void TearDown() override { AtomicFile::setFaultInjector(nullptr); }

    // The text of the newest failure box, "" when none is showing.
    std::string failureText() {
        NoticeBox* box = host.last<NoticeBox>();
        return box ? box->getTextLabel()->getLabel().data() : "";
    }
    // Types a name into the newest file dialog and presses OK (Enter).
    void answerDialog(const std::string& name) {
        FileDialog* dialog = host.last<FileDialog>();
        // A fatal assertion in a helper leaves only the helper; the calling test is marked as
        // failed but goes on.
        ASSERT_NE(dialog, nullptr);
        typeText(*dialog, name);
        ASSERT_EQ(press(*dialog, kEnter), 1);
        ASSERT_EQ(dialog->isClosed(), 1);
    }
    // Types a name before Escape, so that the caller's checks also prove that typed text is
    // dropped on cancel.
    void cancelDialog() {
        FileDialog* dialog = host.last<FileDialog>();
        ASSERT_NE(dialog, nullptr);
        typeText(*dialog, "ignored");
        ASSERT_EQ(press(*dialog, kEscape), 1);
        ASSERT_EQ(dialog->isClosed(), 1);
    }

    TempFolder folder;
    // Must come before files, which is built with a reference to it; members are constructed in
    // this order and destroyed in the reverse one.
    FakeHost host;
    DocumentFiles files{host};
};

TEST_F(DocumentFilesTest, TypedNameWithoutADotGetsTheDataExtension) {
    // Only a dot after the last slash counts. "dir.d/x" has its dot in the folder part and gets
    // the extension, as does "../up", while "x." ends in a dot and stays as typed.
    const struct {
        const char *typed, *complete;
    } cases[] = {{"money", "money.vcd"},     {"", ".vcd"},
                 {"a.b.c", "a.b.c"},         {"notes.txt", "notes.txt"},
                 {"dir.d/x", "dir.d/x.vcd"}, {"x.", "x."},
                 {"../up", "../up.vcd"},     {"dir.d/x.y", "dir.d/x.y"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(DocumentFiles::completeName(String(c.typed)).data(), c.complete) << c.typed;
    }
}

TEST_F(DocumentFilesTest, SavedFileOpensWithTheSameEntries) {
    host.addBooking("Rent", -450);
    host.addBooking("Salary", 1200);
    ASSERT_EQ(host.bank->isModified(), 1);
    host.fileName = String("house.vcd");
    ASSERT_EQ(files.openSave(), 1);
    // A successful save clears the changed mark that addBooking set.
    EXPECT_EQ(host.bank->isModified(), 0);
    // A data file begins with these five bytes; an open without them is refused, as the
    // failed-open test shows.
    EXPECT_EQ(fileBytes("house.vcd").substr(0, 5), "VCRDX");
    EXPECT_EQ(host.count<NoticeBox>(), 0);

    // A second host starts with empty sheets, so the entries found below can only have come from
    // the file.
    FakeHost other;
    DocumentFiles otherFiles(other);
    ASSERT_EQ(otherFiles.openFile(String("house.vcd")), 1);
    EXPECT_STREQ(other.fileName.data(), "house.vcd");
    ASSERT_EQ(other.bank->entryCount(), 2);
    EXPECT_STREQ(other.bank->entryAt(0)->getDescription().data(), "Rent");
    EXPECT_DOUBLE_EQ(other.bank->entryAt(1)->getAmount(), 1200.0);
    // A successful open closes the account frame exactly once; a failed one must leave it alone.
    EXPECT_EQ(other.accountFrameCloses, 1);
}

TEST_F(DocumentFilesTest, EachSaveKeepsTheReplacedFileAsOneBackup) {
    host.fileName = String("house.vcd");
    ASSERT_EQ(files.openSave(), 1);
    // The first save replaces nothing, so there is nothing to back up yet.
    EXPECT_FALSE(std::filesystem::exists("house.vcd~"));
    const std::string first = fileBytes("house.vcd");
    host.addBooking("Rent", -450);
    ASSERT_EQ(files.openSave(), 1);
    const std::string second = fileBytes("house.vcd");
    EXPECT_NE(first, second);
    EXPECT_EQ(fileBytes("house.vcd~"), first);
    host.addBooking("Food", -50);
    ASSERT_EQ(files.openSave(), 1);
    // The third save overwrites the backup: it now holds the second version, and the first is
    // gone.
    EXPECT_EQ(fileBytes("house.vcd~"), second);
}

TEST_F(DocumentFilesTest, FailedSaveShowsTheBoxAndKeepsTheDataModified) {
    // The three causes strike at different points: while the sheets are written, when the output
    // file is to be created, and at the final step that puts the finished file in place.
    enum class Cause { SheetRefuses, MissingFolder, RenameFails };
    for (Cause cause : {Cause::SheetRefuses, Cause::MissingFolder, Cause::RenameFails}) {
        SCOPED_TRACE(static_cast<int>(cause));
        FakeHost h;
        DocumentFiles f(h);
        // Written anew in each round, so the comparison with the old contents does not depend on
        // what the round before left behind.
        writeFile("old.vcd", "VCRDX old contents");
        h.fileName = String(cause == Cause::MissingFolder ? "nowhere/x.vcd" : "old.vcd");
        h.refuseSave = cause == Cause::SheetRefuses;
        if (cause == Cause::RenameFails) {
            AtomicFile::setFaultInjector(
                [](AtomicFile::Step step) { return step == AtomicFile::Step::Rename ? 28 : 0; });
        }
        h.addBooking("Rent", -450);
        ErrorCapture errors;
        EXPECT_EQ(f.openSave(), 0);
        // Reset before the first assertion that can end the test, so the fault does not outlive
        // the call it was meant for.
        AtomicFile::setFaultInjector(nullptr);
        EXPECT_EQ(h.bank->isModified(), 1);
        EXPECT_EQ(fileBytes("old.vcd"), "VCRDX old contents");
        ASSERT_EQ(h.count<NoticeBox>(), 1);
        EXPECT_STREQ(h.last<NoticeBox>()->getTextLabel()->getLabel().data(),
                     languageText(TextSlot::kSaveFailed));
        // The message about the output file is expected only where the file itself could not be
        // written, not where a sheet refused.
        if (cause != Cause::SheetRefuses) {
            EXPECT_NE(
                errors.text().find("Vellicor::openSave(): Error! Unable to open output file: " +
                                   std::string(h.fileName.data()) + " for writing"),
                std::string::npos);
        }
    }
}

// A save stopped by the name, the folder or the copy of the previous version says why under
// text 1, and closing the box opens the save-as dialog, whose name then gets the data; other
// failures show text 1 alone.
TEST_F(DocumentFilesTest, FailedSaveSaysWhyAndOffersSaveAs) {
    struct Case {
        AtomicFile::Step step;
        int err;
        int16_t why;  // 0: no text names the reason; Save as is offered all the same
    };
    // A name that is too long leads to text 53, trouble with the backup copy to 55, and missing
    // write permission or a read-only file system to 61. A full disk has no text of its own, so
    // the box shows only its first line.
    const Case cases[] = {
        {AtomicFile::Step::Open, ENAMETOOLONG, 53}, {AtomicFile::Step::Backup, EISDIR, 55},
        {AtomicFile::Step::Link, EEXIST, 55},       {AtomicFile::Step::Open, EACCES, 61},
        {AtomicFile::Step::Open, EROFS, 61},        {AtomicFile::Step::Write, ENOSPC, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AtomicFile::stepName(c.step)) + " " + std::to_string(c.err));
        FakeHost h;
        DocumentFiles f(h);
        writeFile("old.vcd", "VCRDX old contents");
        h.fileName = String("old.vcd");
        h.addBooking("Rent", -450);
        // The injector refers to c, so it must be reset before this round ends.
        AtomicFile::setFaultInjector(
            [&c](AtomicFile::Step step) { return step == c.step ? c.err : 0; });
        ErrorCapture errors;
        EXPECT_EQ(f.openSave(), 0);
        // Also needed for the rescue save further down, which would otherwise fail at the same
        // step.
        AtomicFile::setFaultInjector(nullptr);
        EXPECT_EQ(fileBytes("old.vcd"), "VCRDX old contents");
        NoticeBox* box = h.last<NoticeBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTextLabel()->getLabel().data(), languageText(TextSlot::kSaveFailed));
        if (c.why == 0) {
            EXPECT_TRUE(box->getMoreLines().empty());
        } else {
            ASSERT_EQ(box->getMoreLines().size(), 1u);
            EXPECT_STREQ(box->getMoreLines()[0]->getLabel().data(), languageText(c.why));
        }
        press(*box, 0x1800);  // Alt+O closes it
        ASSERT_EQ(box->isClosed(), 1);
        ASSERT_EQ(h.count<FileDialog>(), 1);
        FileDialog* dialog = h.last<FileDialog>();
        typeText(*dialog, "rescue");
        press(*dialog, kEnter);
        EXPECT_STREQ(h.fileName.data(), "rescue.vcd");
        EXPECT_EQ(h.bank->isModified(), 0);
        EXPECT_TRUE(std::filesystem::exists("rescue.vcd"));
        // A leftover file would let the next round's check for rescue.vcd pass without a save.
        std::filesystem::remove("rescue.vcd");
    }
}

TEST_F(DocumentFilesTest, FailedOpenShowsTheBoxAndKeepsDataAndName) {
    std::filesystem::create_directory("folder.vcd");
    writeFile("bad.vcd", "VCRDY and more");
    writeFile("short.vcd", "VCR");
    // More than the memory the program may take: refused as too large before it is read.
    writeFile("zeros.vcd", "");
    // Growing the file sets its length to 1 GiB without the test writing that much data; the added
    // part reads as zeros.
    std::filesystem::resize_file("zeros.vcd", std::uintmax_t{1} << 30);
    const struct {
        const char* name;
        // A part of the expected message is enough, since it is searched for in the captured text;
        // for the oversized file the varying beginning is left out.
        const char* line;
    } cases[] = {
        {"missing.vcd", "Error! Unable to open input file: missing.vcd for reading"},
        {"folder.vcd", "Error! Unable to open input file: folder.vcd for reading"},
        {"bad.vcd", "Error! Specified file is not a Vellicor Accounting file."},
        {"short.vcd", "Error! Specified file is not a Vellicor Accounting file."},
        {"zeros.vcd", "): larger than a data file can be ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        DocumentFiles f(h);
        // A name and an entry are set beforehand, so the checks can tell "kept" from "was empty
        // anyway".
        h.fileName = String("current.vcd");
        h.addBooking("Kept", 5);
        ErrorCapture errors;
        EXPECT_EQ(f.openFile(String(c.name)), 0);
        EXPECT_NE(errors.text().find(c.line), std::string::npos) << errors.text();
        // The text for lack of memory must not appear: the size has to be refused before an
        // attempt to allocate room for it.
        EXPECT_EQ(errors.text().find(std::strerror(ENOMEM)), std::string::npos) << errors.text();
        EXPECT_STREQ(h.fileName.data(), "current.vcd");
        ASSERT_EQ(h.bank->entryCount(), 1);
        EXPECT_STREQ(h.bank->entryAt(0)->getDescription().data(), "Kept");
        EXPECT_EQ(h.accountFrameCloses, 0);
        ASSERT_EQ(h.count<NoticeBox>(), 1);
        EXPECT_STREQ(h.last<NoticeBox>()->getTextLabel()->getLabel().data(),
                     languageText(TextSlot::kOpenFailed));
    }
}

TEST_F(DocumentFilesTest, OpenDialogReadsTheCompletedName) {
    host.fileName = String("house.vcd");
    host.addBooking("Rent", -450);
    ASSERT_EQ(files.openSave(), 1);
    FakeHost other;
    DocumentFiles otherFiles(other);
    otherFiles.openFileDialog();
    ASSERT_EQ(other.count<FileDialog>(), 1);
    // Typed without an extension, so the open works only if the dialog's name is completed to
    // house.vcd.
    typeText(*other.last<FileDialog>(), "house");
    press(*other.last<FileDialog>(), kEnter);
    // After closing, the dialog's name is the text of the button that closed it.
    EXPECT_STREQ(other.last<FileDialog>()->getName().data(), languageText(TextSlot::kOk));
    EXPECT_STREQ(other.fileName.data(), "house.vcd");
    EXPECT_EQ(other.bank->entryCount(), 1);
    EXPECT_GE(other.repaints, 1);
}

TEST_F(DocumentFilesTest, CancelledOpenDialogChangesNothing) {
    host.addBooking("Kept", 5);
    files.openFileDialog();
    cancelDialog();
    EXPECT_EQ(host.fileName.length(), 0);
    EXPECT_EQ(host.bank->entryCount(), 1);
    EXPECT_EQ(host.count<NoticeBox>(), 0);
    // The closed dialog has to vanish from the screen, so a repaint is due even though no data
    // changed.
    EXPECT_GE(host.repaints, 1);
}

TEST_F(DocumentFilesTest, SaveAsWritesUnderTheTypedNameAndRunsTheFollowOn) {
    using After = DocumentFiles::AfterSave;
    for (After then : {After::Nothing, After::Quit, After::Reset, After::ResetAndOpen}) {
        SCOPED_TRACE(static_cast<int>(then));
        FakeHost h;
        DocumentFiles f(h);
        h.addBooking("Rent", -450);
        // Without a file name, saveThen puts up the save-as dialog and returns 1 at once; the
        // writing and the follow-on happen when the dialog is confirmed.
        EXPECT_EQ(f.saveThen(then), 1);
        FileDialog* dialog = h.last<FileDialog>();
        ASSERT_NE(dialog, nullptr);
        // The number of the follow-on goes into the name, so each round writes a file of its own
        // and does not meet the one before.
        typeText(*dialog, "saved" + std::to_string(static_cast<int>(then)));
        press(*dialog, kEnter);
        const std::string name = "saved" + std::to_string(static_cast<int>(then)) + ".vcd";
        EXPECT_EQ(fileBytes(name).substr(0, 5), "VCRDX");
        EXPECT_EQ(h.quit, then == After::Quit ? 1 : 0);
        EXPECT_EQ(h.resets, then == After::Reset || then == After::ResetAndOpen ? 1 : 0);
        // ResetAndOpen shows a second dialog, the one for opening; the closed save-as dialog is
        // still counted.
        EXPECT_EQ(h.count<FileDialog>(), then == After::ResetAndOpen ? 2 : 1);
        // The other two follow-ons have reset the document, which empties its name again.
        if (then == After::Nothing || then == After::Quit) {
            EXPECT_EQ(std::string(h.fileName.data()), name);
            EXPECT_EQ(h.bank->isModified(), 0);
        }
    }
}

TEST_F(DocumentFilesTest, CancelInTheSaveAsDialogAbandonsTheCommand) {
    using After = DocumentFiles::AfterSave;
    for (After then : {After::Quit, After::Reset, After::ResetAndOpen}) {
        SCOPED_TRACE(static_cast<int>(then));
        FakeHost h;
        DocumentFiles f(h);
        h.addBooking("Kept", 5);
        // Called directly with the follow-on, so the dialog is what must decide whether it runs.
        f.saveAsDialog(then);
        FileDialog* dialog = h.last<FileDialog>();
        typeText(*dialog, "never");
        press(*dialog, kEscape);
        EXPECT_EQ(h.quit, 0);
        EXPECT_EQ(h.resets, 0);
        // Still one dialog: after a cancel, ResetAndOpen must not go on to the open dialog.
        EXPECT_EQ(h.count<FileDialog>(), 1);
        EXPECT_EQ(h.bank->entryCount(), 1);
        // The entry is still unsaved, so the mark must stay, or a later quit could lose it without
        // asking.
        EXPECT_EQ(h.bank->isModified(), 1);
        EXPECT_FALSE(std::filesystem::exists("never.vcd"));
    }
}

TEST_F(DocumentFilesTest, FailedSaveAsKeepsTheOldNameAndAbandonsTheCommand) {
    using After = DocumentFiles::AfterSave;
    for (After then : {After::Nothing, After::Quit, After::Reset, After::ResetAndOpen}) {
        SCOPED_TRACE(static_cast<int>(then));
        FakeHost h;
        DocumentFiles f(h);
        h.fileName = String("");
        h.addBooking("Kept", 5);
        f.saveAsDialog(then);
        ErrorCapture errors;
        // The folder does not exist, so the name is accepted by the dialog but the file cannot be
        // created.
        typeText(*h.last<FileDialog>(), "nowhere/x");
        press(*h.last<FileDialog>(), kEnter);
        // The typed name may become the document's name only after a successful save; otherwise
        // the next save would go to a place that never worked.
        EXPECT_EQ(h.fileName.length(), 0);
        // Quitting or resetting after a failed save would throw away the only copy of the data.
        EXPECT_EQ(h.quit, 0);
        EXPECT_EQ(h.resets, 0);
        EXPECT_EQ(h.bank->isModified(), 1);
        EXPECT_STREQ(h.last<NoticeBox>()->getTextLabel()->getLabel().data(),
                     languageText(TextSlot::kSaveFailed));
    }
}

// A Save as that fails leaves the changed marks as they were: a document saved and not
// changed since is not made "changed" by it, one with changes keeps them marked.
TEST_F(DocumentFilesTest, FailedSaveAsKeepsTheChangedMarkAsItWas) {
    for (const bool changedSince : {false, true}) {
        SCOPED_TRACE(changedSince ? "changed since" : "saved");
        FakeHost h;
        DocumentFiles f(h);
        h.addBooking("Kept", 5);
        // This first save succeeds and brings the document to a known state: named good.vcd and
        // unchanged.
        f.saveAsDialog(DocumentFiles::AfterSave::Nothing);
        typeText(*h.last<FileDialog>(), "good");
        press(*h.last<FileDialog>(), kEnter);
        ASSERT_EQ(h.bank->isModified(), 0);
        if (changedSince) h.addBooking("Later", 7);
        f.saveAsDialog(DocumentFiles::AfterSave::Nothing);
        ErrorCapture errors;
        // With its extension the name has 304 bytes, more than the 255 that common file systems
        // allow, so the save fails for a reason that has a text of its own.
        typeText(*h.last<FileDialog>(), std::string(300, 'n'));
        press(*h.last<FileDialog>(), kEnter);
        EXPECT_STREQ(h.fileName.data(), "good.vcd");
        ASSERT_EQ(h.count<NoticeBox>(), 1);
        EXPECT_EQ(h.last<NoticeBox>()->getMoreLines().size(), 1u);
        EXPECT_EQ(h.isModified(), changedSince ? 1 : 0);
        // Removed so that the next round's first save again meets no file of that name.
        std::filesystem::remove("good.vcd");
    }
}

// A folder or a link loop under the chosen name is no reason a text names: the box tells the
// save failed, with no wrong reason, and Save as follows.
TEST_F(DocumentFilesTest, SaveOntoAFolderOrALinkLoopOffersSaveAs) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "link loop");
        FakeHost h;
        DocumentFiles f(h);
        if (folder) {
            std::filesystem::create_directory("place.vcd");
        } else {
            // A link that points to itself can be created but never resolved, so opening it fails.
            std::filesystem::create_symlink("place.vcd", "place.vcd");
        }
        h.fileName = String("place.vcd");
        h.addBooking("Kept", 5);
        ErrorCapture errors;
        EXPECT_EQ(f.openSave(), 0);
        NoticeBox* box = h.last<NoticeBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTextLabel()->getLabel().data(), languageText(TextSlot::kSaveFailed));
        EXPECT_TRUE(box->getMoreLines().empty());
        press(*box, 0x1800);  // Alt+O closes it
        ASSERT_EQ(h.count<FileDialog>(), 1);
        typeText(*h.last<FileDialog>(), "rescue");
        press(*h.last<FileDialog>(), kEnter);
        EXPECT_STREQ(h.fileName.data(), "rescue.vcd");
        EXPECT_EQ(h.isModified(), 0);
        // symlink_status looks at the link itself, while status would try to follow the loop. The
        // failed save must not have replaced the folder or the link.
        EXPECT_EQ(
            std::filesystem::symlink_status("place.vcd").type(),
            folder ? std::filesystem::file_type::directory : std::filesystem::file_type::symlink);
        // The second round creates its link under the same name, which fails if the folder is
        // still there.
        std::filesystem::remove("place.vcd");
        std::filesystem::remove("rescue.vcd");
    }
}

// The lock's holder cannot always be written into its file (a full disk; a lock file with a
// second name, which is never written through): the save's own lock is then no other program's
// and the file is saved.
TEST_F(DocumentFilesTest, SaveAsWhoseLockCannotNameItsHolderSaves) {
    FakeHost h;
    DocumentFiles f(h);
    // The lock file for other.vcd carries the name with a leading dot and ".lock" at the end. It
    // exists here already but is empty, so it names no holder.
    writeFile(".other.vcd.lock", "");
    // The second hard link is what keeps the holder from being written into the lock file.
    std::filesystem::create_hard_link(".other.vcd.lock", "second-name");
    h.addBooking("Kept", 5);
    f.saveAsDialog(DocumentFiles::AfterSave::Nothing);
    ErrorCapture errors;
    typeText(*h.last<FileDialog>(), "other");
    press(*h.last<FileDialog>(), kEnter);
    // An empty lock file must not be taken for another program's lock.
    EXPECT_EQ(errors.text().find("in use by"), std::string::npos) << errors.text();
    EXPECT_EQ(h.count<NoticeBox>(), 0);
    EXPECT_STREQ(h.fileName.data(), "other.vcd");
    EXPECT_EQ(fileBytes("other.vcd").substr(0, 5), "VCRDX");
    EXPECT_EQ(h.isModified(), 0);
}

TEST_F(DocumentFilesTest, QuestionSaveWithAFileNameSavesAtOnce) {
    host.fileName = String("house.vcd");
    host.addBooking("Rent", -450);
    // With a name already set there is no dialog, so the save and the quit are both done when the
    // call returns.
    EXPECT_EQ(files.saveThen(DocumentFiles::AfterSave::Quit), 1);
    EXPECT_EQ(host.quit, 1);
    EXPECT_EQ(host.count<FileDialog>(), 0);
    EXPECT_EQ(fileBytes("house.vcd").substr(0, 5), "VCRDX");
    // The same with a file that cannot be written: no quit, the box instead.
    FakeHost h;
    DocumentFiles f(h);
    h.fileName = String("nowhere/x.vcd");
    h.addBooking("Rent", -450);
    ErrorCapture errors;
    // Here the save fails within the call, so it returns 0 and the follow-on is dropped.
    EXPECT_EQ(f.saveThen(DocumentFiles::AfterSave::Quit), 0);
    EXPECT_EQ(h.quit, 0);
    EXPECT_EQ(h.bank->isModified(), 1);
    EXPECT_EQ(h.count<NoticeBox>(), 1);
}

// An empty name would stand for the hidden ".vcd": OK then does nothing, and the dialog waits
// for a name.
TEST_F(DocumentFilesTest, EmptyNameWithOkIsRefused) {
    host.addBooking("Rent", -450);
    files.saveAsDialog();
    FileDialog* dialog = host.last<FileDialog>();
    ASSERT_NE(dialog, nullptr);
    press(*dialog, kEnter);
    // The dialog must stay open, because answerDialog below types into this same one.
    EXPECT_EQ(dialog->isClosed(), 0);
    EXPECT_STREQ(host.fileName.data(), "");
    EXPECT_FALSE(std::filesystem::exists(".vcd"));
    answerDialog("rent");
    EXPECT_STREQ(host.fileName.data(), "rent.vcd");
    EXPECT_TRUE(std::filesystem::exists("rent.vcd"));
}

// A click on a listed name whose letters the screen's code page lacks shows it with '?' in
// the field; OK (Enter, or the second click of a double click) still takes the file's own
// name, for opening it as for saving onto it.
TEST_F(DocumentFilesTest, ListedNameTakesTheFilesOwnNameWhateverTheScreenShows) {
    const std::string own = "\xC3\x9A\xC4\x8Dty.vcd";  // "Účty.vcd"
    host.addBooking("Rent", -450);
    host.fileName = String(own.c_str());
    ASSERT_EQ(files.openSave(), 1);
    const std::string original = fileBytes(own);
    // Clicks the name in the newest dialog: once, or twice as a double click does.
    auto clickListed = [](FileDialog& dialog, bool twice) {
        FileChooser& chooser = *dialog.getFileChooser();
        chooser.paint(testScreen());
        int16_t index = -1;
        // The position is searched for rather than assumed, since it depends on what else the list
        // shows.
        for (int16_t i = 0; i < chooser.getNameCount(); ++i) {
            if (chooser.nameAt(i) == "\xC3\x9A\xC4\x8Dty.vcd") index = i;
        }
        ASSERT_GE(index, 0);
        // Cell (c, r) of the chooser's window is the 8 x 16 pixel cell (c, r + 2) of the screen.
        const Point cell = FileChooser::cellOf(index);
        MouseState state;
        // Aims at the middle of the cell: cell (1, 2) gives x = 1 * 8 + 4 = 12 and y = (2 + 2) *
        // 16 + 8 = 72.
        state.x = static_cast<int16_t>(cell.x * 8 + 4);
        state.y = static_cast<int16_t>((cell.y + 2) * 16 + 8);
        state.buttons = 0;
        // A double click arrives as two events with click counts 1 and 2, so the first one selects
        // the name before the second accepts it.
        for (int16_t clicks = 1; clicks <= (twice ? 2 : 1); ++clicks) {
            state.clickCount = clicks;
            ASSERT_EQ(dialog.mouseClicked(&state), 1);
            dialog.actionPerformed();
        }
        EXPECT_STREQ(dialog.getNameField()->getText().data(), "??ty.vcd");
        // After a double click the dialog is already closed; a single click only selects and still
        // needs Enter.
        if (!twice) press(dialog, kEnter);
        EXPECT_EQ(dialog.isClosed(), 1);
    };
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "double click" : "click and Enter");
        FakeHost opener;
        DocumentFiles openerFiles(opener);
        openerFiles.openFileDialog();
        ASSERT_EQ(opener.count<FileDialog>(), 1);
        clickListed(*opener.last<FileDialog>(), twice);
        EXPECT_EQ(std::string(opener.fileName.data()), own);
        EXPECT_EQ(opener.bank->entryCount(), 1);
        EXPECT_EQ(opener.count<NoticeBox>(), 0);

        // Save as onto the listed name asks before replacing that file, and replaces it.
        FakeHost saver;
        DocumentFiles saverFiles(saver);
        // Two bookings against the file's one, so the entry count read back shows whether the file
        // was replaced.
        saver.addBooking("Salary", 1200);
        saver.addBooking("Phone", -30);
        saverFiles.saveAsDialog();
        clickListed(*saver.last<FileDialog>(), twice);
        QuestionBox* question = saver.last<QuestionBox>();
        ASSERT_NE(question, nullptr);
        // The file is written only once this question is answered with yes.
        press(*question, static_cast<uint16_t>(languageKey(TextSlot::kYesAnswer)));
        EXPECT_EQ(std::string(saver.fileName.data()), own);
        // A file of this name would mean that the text shown in the field was used instead of the
        // listed name.
        EXPECT_FALSE(std::filesystem::exists("??ty.vcd"));
        FakeHost reader;
        DocumentFiles readerFiles(reader);
        ASSERT_EQ(readerFiles.openFile(String(own.c_str())), 1);
        EXPECT_EQ(reader.bank->entryCount(), 2);
        // The next round starts from the one-entry file again.
        writeFile(own, original);
    }
}

TEST_F(DocumentFilesTest, FileDialogLayout) {
    FileDialog dialog;
    // Centred across the 640 pixels of the screen: (640 - 625) / 2 is 7 after rounding down.
    EXPECT_EQ(dialog.getX(), 7);
    EXPECT_EQ(dialog.getY(), 30);
    EXPECT_EQ(dialog.getWidth(), 625);
    EXPECT_EQ(dialog.getHeight(), 420);
    EXPECT_EQ(dialog.getOkButton()->getPosition().x, 330);
    EXPECT_EQ(dialog.getCancelButton()->getPosition().x, 250);
    EXPECT_EQ(dialog.getOkButton()->getAlternateShortcut(), kEnter);
    EXPECT_EQ(dialog.getCancelButton()->getAlternateShortcut(), kEscape);
    EXPECT_STREQ(dialog.getLabel()->getLabel().data(), languageText(TextSlot::kFileNameLabel));
    // The field has the focus from the start, so a name can be typed without clicking first.
    EXPECT_EQ(dialog.getNameField()->getFocus(), 1);
    EXPECT_EQ(dialog.getNameField()->getPosition().x, 230);
    EXPECT_EQ(dialog.getNameField()->getPosition().y, 335);
    // The typed name reaches the field and is taken only by OK.
    typeText(dialog, "abc");
    EXPECT_STREQ(dialog.getNameField()->getText().data(), "abc");
    // Until OK is pressed the dialog gives out no file name, so a cancelled dialog cannot pass on
    // a half-typed one.
    EXPECT_EQ(dialog.getFileName().length(), 0);
    press(dialog, kEnter);
    EXPECT_STREQ(dialog.getFileName().data(), "abc");
    EXPECT_EQ(dialog.isAccepted(), 1);
}

}  // namespace
