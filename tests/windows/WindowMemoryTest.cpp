// Every window of the program made while memory runs out at each allocation in turn: the
// window is either made whole or not at all (null), and never ends the program with an
// exception; what was made on the way is released (the sanitizer build checks for leaks).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "services/HeapBudget.h"
#include "sheets/BankAccount.h"
#include "toolkit/Frame.h"
#include "windows/AboutBox.h"
#include "windows/AccountFrame.h"
#include "windows/BalanceHistoryFrame.h"
#include "windows/FileBrowserFrame.h"
#include "windows/FileDialog.h"
#include "windows/HelpViewer.h"
#include "windows/MakeWindow.h"
#include "windows/NoticeBox.h"
#include "windows/PersonalInfoDialog.h"
#include "windows/PersonalInfoWindow.h"
#include "windows/QuestionBox.h"

namespace {

struct Maker {
    const char* name;
    std::function<Frame*()> make;
};

TEST(WindowMemory, EveryWindowIsMadeWholeOrNotAtAll) {
    ASSERT_TRUE(loadLanguage());
    BankAccount bank;
    const std::vector<Maker> makers = {
        {"AboutBox", [] { return makeWindow<AboutBox>(); }},
        {"NoticeBox", [] { return makeWindow<NoticeBox>(); }},
        {"NoticeBox of lines", [] { return makeWindow<NoticeBox>(String("one\ntwo\nthree")); }},
        {"QuestionBox", [] { return makeWindow<QuestionBox>(String("Save?\nReally?")); }},
        {"FileDialog", [] { return makeWindow<FileDialog>(); }},
        {"FileBrowserFrame", [] { return makeWindow<FileBrowserFrame>(); }},
        {"PersonalInfoWindow", [] { return makeWindow<PersonalInfoWindow>(); }},
        {"PersonalInfoDialog", [] { return makeWindow<PersonalInfoDialog>(); }},
        {"HelpViewer", [] { return makeWindow<HelpViewer>(); }},
        {"BalanceHistoryFrame", [] { return makeWindow<BalanceHistoryFrame>(); }},
        {"AccountFrame", [&bank] { return makeWindow<AccountFrame>(&bank); }},
    };
    for (const Maker& maker : makers) {
        SCOPED_TRACE(maker.name);
        int nulls = 0;
        for (size_t k = 1; k < 100000; ++k) {
            heapFailAllocation(k);
            Frame* window = nullptr;
            bool threw = false;
            try {
                window = maker.make();
            } catch (...) {
                threw = true;
            }
            const size_t failed = heapInjectedFailures();
            heapClearFailure();
            ASSERT_FALSE(threw) << "allocation " << k;
            if (window == nullptr) ++nulls;
            delete window;
            if (failed == 0) {
                EXPECT_NE(window, nullptr);
                break;
            }
        }
        EXPECT_GT(nulls, 0);
    }
}

}  // namespace
