#pragma once

#include <array>
#include <memory>

#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;
class TextField;

// The personal information form: seven labelled input fields with OK and Cancel. It keeps
// nothing of what is typed; after a button closed it, its name is that button's command.
class PersonalInfoDialog : public Frame {
public:
    static constexpr int16_t fieldCount = 7;
    // Language texts of the labels, row by row.
    static constexpr std::array<int16_t, fieldCount> labelSlots{155, 156, 2, 10, 18, 66, 26};

    PersonalInfoDialog();
    ~PersonalInfoDialog() override;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    TextField* getField(int16_t row) const;
    Label* getLabel(int16_t row) const;
    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }

private:
    void closeWith(Button* button);

    String name;
    std::array<std::unique_ptr<TextField>, fieldCount> fields;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::array<std::unique_ptr<Label>, fieldCount> labels;
    std::unique_ptr<Panel> panel;
};
