#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;

// A short tip about a key or a feature, with buttons to the next and the previous tip and a
// switch for the tip at start. The tips come from the tips file of the loaded language
// ("tips.en", "tips.cs", "tips.es"; UTF-8 text beside the manual): one paragraph per tip,
// lines starting with "#" passed over. OK (Alt+O, Enter) and Escape close the box; the owner
// reads the switch and the tip shown in its close listener.
class TipsBox : public Frame {
public:
    static constexpr int16_t lineCount = 7;
    static constexpr std::size_t lineLength = 54;

    // Starts at tip `first` (counted round the list). `showAtStart` is the switch's state.
    TipsBox(int32_t first, bool showAtStart);
    ~TipsBox() override;

    // The tips file of the loaded language.
    static const char* fileName();
    // The tips of a UTF-8 file in the screen's code page; empty when it cannot be read.
    static std::vector<std::string> readTips(const std::string& path);
    // A tip broken into lines of at most `width` characters, at blanks where it can be.
    static std::vector<std::string> wrap(const std::string& tip, std::size_t width);

    // Told after every change of what the box shows, so that the owner redraws it.
    void setChangeListener(std::function<void()> listener) { changed = std::move(listener); }

    int16_t keyTyped(uint16_t key) override;
    void actionPerformed() override;

    void next();
    void previous();
    void toggleShowAtStart();

    int32_t getTipIndex() const { return index; }
    int32_t getTipCount() const { return static_cast<int32_t>(tips.size()); }
    bool isShowAtStart() const { return showAtStart; }
    // The lines of the tip shown.
    std::vector<std::string> shownLines() const;
    Button* getNextButton() const { return nextButton.get(); }
    Button* getPreviousButton() const { return previousButton.get(); }
    Button* getOkButton() const { return okButton.get(); }
    Button* getSwitchButton() const { return switchButton.get(); }

    String getActionCommand() override { return name; }
    String getName() override { return name; }

private:
    // Puts the tip shown and the switch into the labels.
    void show();

    String name;
    std::vector<std::string> tips;
    int32_t index = 0;
    bool showAtStart = true;
    std::function<void()> changed;
    bool escapePending = false;
    std::unique_ptr<Label> header;
    std::array<std::unique_ptr<Label>, lineCount> lines;
    std::unique_ptr<Button> switchButton;
    std::unique_ptr<Button> previousButton;
    std::unique_ptr<Button> nextButton;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Panel> panel;
};
