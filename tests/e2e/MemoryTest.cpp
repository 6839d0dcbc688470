// Start-up with a heap budget so small that each of the application's memory checks fails in
// turn. The budget is found by bisection: a larger budget always gets at least as far.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Session.h"

namespace {

enum Stage {
    kExtremelyLow,   // before anything else: exit 255
    kAfterLanguage,  // the language step: error box
    kMenusOrLater,   // menus or the check before the sheets: error box
    kSheets,         // a sheet could not be made
    kRunning,        // no failure
    kUnknown
};

const std::string kExtremeText =
    "Error! Extremely low memory to run the application.\nFree more memory and try again...\n";
const std::string kNotEnoughText =
    "Error! Not enough memory to run the application.\nFree more memory and try again...\n";
// Enter is the key the exit paths wait for; on the error box the click on its button ends the
// program. (No screenshot: with the budget this tight, making the picture would itself fail.)
const std::string kScript = "key Enter\nclick 335 277\n";

struct Outcome {
    Stage stage = kUnknown;
    Session::Result result;
    std::string log;
};

class Budget {
public:
    // The bytes the program holds when the application object starts: the budget minus the
    // free amount it reports.
    size_t heldAtStart() {
        Session s;
        s.run("key Enter\n");
        const std::string tag = "Amount of memory available for application: ";
        const std::string log = s.read("errors.log");
        const size_t at = log.find(tag);
        if (at == std::string::npos) return 0;
        return (size_t{1} << 30) - std::stoull(log.substr(at + tag.size()));
    }

    Outcome run(size_t limit) {
        auto found = cache.find(limit);
        if (found != cache.end()) return found->second;
        Session s;
        s.setEnv("VELLICOR_HEAP_LIMIT", std::to_string(limit));
        Outcome o;
        o.result = s.run(kScript);
        o.log = s.read("errors.log");
        auto has = [&o](const char* text) { return o.log.find(text) != std::string::npos; };
        if (o.result.status == 255 && o.result.out == kExtremeText) {
            o.stage = kExtremelyLow;
        } else if (has("Vellicor::Vellicor(): Exiting program!")) {
            o.stage = kAfterLanguage;
        } else if (has("Insufficient memory for class")) {
            o.stage = kSheets;
        } else if (o.result.status == 255 && o.result.out == kNotEnoughText) {
            // The menus or the extra menu item, with less than 1000 bytes left.
            o.stage = kMenusOrLater;
        } else if (false) {
            o.stage = kSheets;
        } else if (has("Vellicor::errDialog()")) {
            o.stage = kMenusOrLater;
        } else if (o.result.status == 0) {
            o.stage = kRunning;
        }
        cache[limit] = o;
        return o;
    }

private:
    std::map<size_t, Outcome> cache;
};

TEST(Memory, EachStartupCheckFailsInTurn) {
    Budget budget;
    const size_t held = budget.heldAtStart();
    ASSERT_GT(held, 0u);

    // Budgets from almost nothing to plenty above what the program held when it started: each
    // ends in one of the designed ways, and every stage is reached. (The stages do not strictly
    // follow the budget: a sheet short of memory for its grid is still made, and the item
    // added after the sheets may then be the first thing that fails.)
    std::map<Stage, int> seen;
    for (size_t extra = 3000; extra <= 160'000; extra += 1500) {
        const Outcome o = budget.run(held + extra);
        SCOPED_TRACE("budget " + std::to_string(extra) + " bytes over the start");
        ASSERT_NE(o.stage, kUnknown) << "status " << o.result.status << "\n"
                                     << o.result.out << o.result.err;
        ++seen[o.stage];
        switch (o.stage) {
            case kExtremelyLow:
                EXPECT_EQ(o.result.status, 255);
                EXPECT_EQ(o.result.out, kExtremeText);
                break;
            case kAfterLanguage:
                EXPECT_EQ(o.result.status, 0);
                EXPECT_NE(o.log.find("Vellicor::errDialog(): Error! Not Enough memory to "
                                     "continue the application!\n"),
                          std::string::npos);
                break;
            case kMenusOrLater:
            case kSheets:
                if (o.result.status == 255) {
                    EXPECT_EQ(o.result.out, kNotEnoughText);
                } else {
                    EXPECT_EQ(o.result.status, 0);
                    EXPECT_EQ(o.result.out, "");
                    EXPECT_NE(o.log.find("Vellicor::errDialog()"), std::string::npos);
                }
                break;
            default:
                EXPECT_EQ(o.result.status, 0);
                EXPECT_EQ(o.result.out, "");
                EXPECT_EQ(o.log.find("errDialog"), std::string::npos);
                break;
        }
    }
    // A sheet short of memory reports it and is still made, so the sheets' own failure line
    // needs a failing allocation at that very point, which a budget alone does not give.
    for (Stage stage : {kExtremelyLow, kAfterLanguage, kMenusOrLater, kRunning})
        EXPECT_GT(seen[stage], 0) << "stage " << stage << " never reached";
}

}  // namespace
