#pragma once

#include <memory>

#include "foundation/String.h"
#include "platform/KeyCodes.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;

// The About box: the product banner, the version line and two more lines, each centred in a
// row of its own, over an OK button that Alt+O and Enter press as well.
class AboutBox : public Frame {
public:
    static constexpr const char* bannerText = "Vellicor Personal Accounting Software";
    static constexpr const char* versionNumber = "0.08";
    static constexpr const char* buildNumber = "0013";
    static constexpr const char* thirdLine = "Bank account, cashbook, credit card and due dates";
    static constexpr const char* fourthLine = "for one household";

    AboutBox();
    ~AboutBox() override;

    String getActionCommand() override { return reply; }
    // Escape closes the box as OK does.
    int16_t keyTyped(uint16_t key) override {
        return Frame::keyTyped(key == KeyCode::kEscape ? KeyCode::kEnter : key);
    }
    String getName() override { return reply; }

    Button* getOkButton() const { return okButton.get(); }
    Label* getBannerLabel() const { return bannerLabel.get(); }
    Label* getVersionLabel() const { return versionLabel.get(); }
    Label* getThirdLabel() const { return thirdLabel.get(); }
    Label* getFourthLabel() const { return fourthLabel.get(); }
    Panel* getPanel() const { return panel.get(); }

    // Text 113, the version and the build: "Version 0.08 release build 0013".
    static String versionText();

private:
    String reply;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Label> bannerLabel;
    std::unique_ptr<Label> versionLabel;
    std::unique_ptr<Label> thirdLabel;
    std::unique_ptr<Label> fourthLabel;
    std::unique_ptr<Panel> panel;
};
