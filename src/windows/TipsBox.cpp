/*
 * Shows one tip at a time from a text file chosen by the loaded language, wrapped into a fixed set
 * of labels. The constructor reads the tips once, builds the widgets and ends in show(), which
 * fills the labels from index and showAtStart. next(), previous() and toggleShowAtStart() change
 * one of these two and call show() again, which then tells the change listener. Escape is only
 * noted in keyTyped and acted on in actionPerformed, while the OK button closes the box directly.
 */
#include "windows/TipsBox.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/CodePage.h"
#include "platform/KeyCodes.h"
#include "services/DataFiles.h"
#include "services/LanguageTable.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "windows/ButtonAction.h"

namespace {

std::unique_ptr<Button> makeButton(int16_t slot, uint16_t alternate, int16_t x, int16_t y,
                                   int16_t width) {
    auto button = std::make_unique<Button>();
    button->setLabel(languageText(slot));
    button->setActionCommand(languageText(slot));
    button->setShortcut(static_cast<uint16_t>(languageKey(slot)));
    button->setAlternateShortcut(alternate);
    button->setPosition(x, y);
    button->setSize(width, 18);
    return button;
}

}  // namespace

const char* TipsBox::fileName() {
    switch (LanguageTable::current()) {
        case LanguageTable::Czech:
            return "tips.cs";
        case LanguageTable::Spanish:
            return "tips.es";
        case LanguageTable::English:
            break;
    }
    // Reached for English and for a value the switch does not list, so there is a file name in
    // either case.
    return "tips.en";
}

std::vector<std::string> TipsBox::readTips(const std::string& path) {
    std::vector<std::string> tips;
    std::ifstream in(path, std::ios::binary);
    if (!in) return tips;
    std::string line;
    std::string tip;
    // An empty tip is passed over, so several blank lines in a row, or blank lines at the end of
    // the file, add nothing to the list.
    auto finish = [&tips, &tip] {
        if (!tip.empty()) tips.push_back(CodePage::fromUtf8(CodePage::current(), tip));
        tip.clear();
    };
    while (std::getline(in, line)) {
        // The binary stream keeps the '\r' of a Windows line end; left in place, it would make a
        // blank line look like text and run two tips together.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Skipped before the blank test, so a comment inside a paragraph does not split the tip.
        // Only a '#' in the first column counts.
        if (!line.empty() && line[0] == '#') continue;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            finish();
            continue;
        }
        const auto last = line.find_last_not_of(" \t");
        if (!tip.empty()) tip += ' ';
        tip += line.substr(first, last - first + 1);
    }
    // The last tip needs no blank line after it.
    finish();
    return tips;
}

// Fills each line with as many words as fit. `width` must be at least 1, since the cutting loop
// shortens the word by that much each round. With width 5, "ab cdefghi" gives "ab", "cdefg" and
// "hi".
std::vector<std::string> TipsBox::wrap(const std::string& tip, std::size_t width) {
    std::vector<std::string> result;
    std::istringstream words(tip);
    std::string word;
    std::string line;
    while (words >> word) {
        // A word longer than a line is cut where the line ends.
        while (word.size() > width) {
            if (!line.empty()) {
                result.push_back(line);
                line.clear();
            }
            result.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            result.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) result.push_back(line);
    return result;
}

TipsBox::TipsBox(int32_t first, bool atStart)
    : tips(readTips(findDataFile(fileName()))), showAtStart(atStart) {
    const int32_t count = getTipCount();
    // % keeps the sign of `first`, hence the second step: -1 with 5 tips gives -1, then 4, the
    // last tip. Without tips the index stays 0 and nothing is divided by zero.
    index = count > 0 ? ((first % count) + count) % count : 0;

    header = std::make_unique<Label>("");
    header->setPosition(10, 6);
    header->setSize(440, 14);
    header->setForeground(Color::navy);
    for (int16_t k = 0; k < lineCount; ++k) {
        lines[static_cast<std::size_t>(k)] = std::make_unique<Label>("");
        lines[static_cast<std::size_t>(k)]->setPosition(10, static_cast<int16_t>(28 + 14 * k));
        lines[static_cast<std::size_t>(k)]->setSize(440, 14);
        lines[static_cast<std::size_t>(k)]->setForeground(Color::black);
    }

    switchButton = makeButton(TextSlot::kShowTipsAtStart, 0, 10, 136, 260);
    switchButton->setCentering(0, 1);
    switchButton->setActionListener(new ButtonAction([this] { toggleShowAtStart(); }));
    previousButton = makeButton(TextSlot::kPreviousTip, KeyCode::kLeft, 110, 166, 100);
    previousButton->setActionListener(new ButtonAction([this] { previous(); }));
    nextButton = makeButton(TextSlot::kNextTip, KeyCode::kRight, 220, 166, 100);
    nextButton->setActionListener(new ButtonAction([this] { next(); }));
    okButton = makeButton(TextSlot::kOk, KeyCode::kEnter, 330, 166, 60);
    okButton->setActionListener(new ButtonAction([this] { close(); }));

    panel = std::make_unique<Panel>();
    panel->add(switchButton.get());
    panel->add(previousButton.get());
    panel->add(nextButton.get());
    panel->add(okButton.get());
    panel->add(header.get());
    for (auto& line : lines) panel->add(line.get());
    add(panel.get());

    setPosition(85, 120);
    Frame::setSize(470, 215);
    panel->setPosition(5, 0);
    show();
}

TipsBox::~TipsBox() {
    // The widgets go before the panel that was given their raw pointers; by default the members
    // would be destroyed in reverse order of declaration, the panel first.
    header.reset();
    for (auto& line : lines) line.reset();
    switchButton.reset();
    previousButton.reset();
    nextButton.reset();
    okButton.reset();
    panel.reset();
}

int16_t TipsBox::keyTyped(uint16_t key) {
    if (key == KeyCode::kEscape) {
        // Closed in actionPerformed, where the owner's close listener may ask for a repaint.
        escapePending = true;
        return 1;
    }
    return Frame::keyTyped(key);
}

void TipsBox::actionPerformed() {
    Frame::actionPerformed();
    if (escapePending) {
        escapePending = false;
        close();
    }
}

void TipsBox::next() {
    if (!tips.empty()) index = (index + 1) % getTipCount();
    show();
}

void TipsBox::previous() {
    // Adding the count first keeps the value from going negative: from index 0 of 5 it is (0 + 5 -
    // 1) % 5 = 4.
    if (!tips.empty()) index = (index + getTipCount() - 1) % getTipCount();
    show();
}

void TipsBox::toggleShowAtStart() {
    showAtStart = !showAtStart;
    show();
}

std::vector<std::string> TipsBox::shownLines() const {
    if (tips.empty()) return {languageText(TextSlot::kNoTips)};
    std::vector<std::string> shown = wrap(tips[static_cast<std::size_t>(index)], lineLength);
    // A tip that needs more rows than there are labels loses its end.
    if (shown.size() > static_cast<std::size_t>(lineCount)) shown.resize(lineCount);
    return shown;
}

void TipsBox::show() {
    std::string title = languageText(TextSlot::kTipsHeader);
    if (!tips.empty()) {
        title += "   " + std::to_string(index + 1) + "/" + std::to_string(getTipCount());
    }
    header->setLabel(String(title.c_str()));
    const std::vector<std::string> shown = shownLines();
    // Labels past the end of the tip are emptied, or a short tip would leave rows of a longer one
    // standing.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        lines[k]->setLabel(String(k < shown.size() ? shown[k].c_str() : ""));
    }
    std::string mark = showAtStart ? " [x] " : " [ ] ";
    switchButton->setLabel(String((mark + languageText(TextSlot::kShowTipsAtStart)).c_str()));
    // Comes last, so that the listener finds the labels already renewed. It is still unset when
    // the constructor calls show().
    if (changed) changed();
}
