// Start-up with a heap budget so small that each of the application's memory checks fails in
// turn. The budget is found by bisection: a larger budget always gets at least as far.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Session.h"

namespace memory_test {

enum Stage {
    kExtremelyLow,   // before anything else: exit 255
    kAfterLanguage,  // the language step: error box
    kMenusOrLater,   // the menus, or the 75,000 bytes the sheets need: error box (the
                     // second alone is shown by PastTheMenusTheSheetsNeed75000Bytes)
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

// The bytes the program holds when the application object starts, with this script: the budget
// minus the free amount it reports.
size_t heldAtStartWith(const std::string& script) {
    Session s;
    s.run(script);
    const std::string tag = "Amount of memory available for application: ";
    const std::string log = s.read("errors.log");
    const size_t at = log.find(tag);
    if (at == std::string::npos) return 0;
    return (size_t{1} << 30) - std::stoull(log.substr(at + tag.size()));
}

// After the menus, the start-up asks for 75,000 free bytes before it makes the sheets. With just
// too little free at start the error box shows over a whole menu bar, no sheet is tried and the
// box ends the program; one byte more and the sheets are made (short of memory or not). The
// scripts differ only in what they hold before the application starts, so the runs are compared
// at equal free amounts at start.
TEST(Memory, PastTheMenusTheSheetsNeed75000Bytes) {
    const std::string boxShot = "screenshot box.png\n" + kScript;
    const size_t held = heldAtStartWith(kScript);
    const size_t heldShot = heldAtStartWith(boxShot);
    ASSERT_GT(held, 0u);
    ASSERT_GT(heldShot, 0u);

    struct Run {
        Session::Result result;
        std::string log;
        bool has(const char* text) const { return log.find(text) != std::string::npos; }
        // The sheets were tried: made, or reported short of memory.
        bool sheetsTried() const {
            return has("Insufficient memory for class") || has("setCapacity()") ||
                   (result.status == 0 && !has("errDialog"));
        }
    };
    auto startWith = [](size_t budget, const std::string& script, const char* shot = nullptr,
                        Picture* picture = nullptr) {
        Session s;
        s.setEnv("VELLICOR_HEAP_LIMIT", budget > 0 ? std::to_string(budget) : "");
        Run r;
        r.result = s.run(script);
        r.log = s.read("errors.log");
        if (shot && picture) *picture = s.picture(shot);
        return r;
    };

    // Less than 75,000 bytes free at start cannot be enough; 160,000 are.
    size_t tooLittle = 74'999, enough = 160'000;
    ASSERT_FALSE(startWith(held + tooLittle, kScript).sheetsTried());
    ASSERT_TRUE(startWith(held + enough, kScript).sheetsTried());
    while (enough - tooLittle > 1) {
        const size_t middle = tooLittle + (enough - tooLittle) / 2;
        (startWith(held + middle, kScript).sheetsTried() ? enough : tooLittle) = middle;
    }
    SCOPED_TRACE("sheets tried from " + std::to_string(enough) + " bytes free at start");

    // One byte short: the error box over the menu bar of a normal start.
    Picture normal, box;
    startWith(0, boxShot, "box.png", &normal);  // the default budget: a normal start
    const Run shortRun = startWith(heldShot + tooLittle, boxShot, "box.png", &box);
    ASSERT_TRUE(normal.loaded());
    ASSERT_TRUE(box.loaded()) << shortRun.result.err;
    EXPECT_EQ(shortRun.result.status, 0);
    EXPECT_EQ(shortRun.result.out, "");
    EXPECT_TRUE(shortRun.has("Vellicor::errDialog(): Error! Not Enough memory to continue"))
        << "the 75,000-byte check did not show the error box:\n"
        << shortRun.log;
    EXPECT_FALSE(shortRun.has("Exiting program!")) << shortRun.log;
    EXPECT_FALSE(shortRun.sheetsTried()) << shortRun.log;
    EXPECT_EQ(box.differences(normal, 0, 0, 640, 27), 0) << "the menus were not all made";
    EXPECT_GT(box.differences(normal, 150, 200, 500, 300), 10'000) << "no error box";

    // The same free amount without the screenshot line gets as far, and a byte more gets past.
    EXPECT_FALSE(startWith(held + tooLittle, kScript).sheetsTried());
    const Run past = startWith(held + enough, kScript);
    EXPECT_TRUE(past.sheetsTried()) << past.log;
    EXPECT_FALSE(past.has("Exiting program!")) << past.log;
}

}  // namespace memory_test
