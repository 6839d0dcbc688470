#pragma once

#include <array>
#include <functional>
#include <memory>

#include "TextSlots.h"
#include "foundation/String.h"
#include "toolkit/Frame.h"

class Button;
class Label;
class Panel;
class TextField;

// The personal information form: seven labelled input fields with OK and Cancel. It shows the
// personal block of Vellic.cfg and OK keeps what is typed there (the rest of the file stays as
// it is); after a button closed it, its name is that button's command.
class PersonalInfoDialog : public Frame {
public:
    static constexpr int16_t fieldCount = 7;
    // Language texts of the labels, row by row.
    static constexpr std::array<int16_t, fieldCount> labelSlots{
        TextSlot::kFirstNameField, TextSlot::kLastNameField, TextSlot::kAddressField,
        TextSlot::kCityField,      TextSlot::kCountryField,  TextSlot::kPhoneField,
        TextSlot::kEmailField};
    // The keys of their lines in the settings file's personal block, row by row.
    static constexpr std::array<const char*, fieldCount> settingKeys{
        "First Name", "Last Name", "Address", "City", "Country", "Phone Number", "E-mail"};

    PersonalInfoDialog();
    ~PersonalInfoDialog() override;

    String getActionCommand() override { return name; }
    String getName() override { return name; }

    TextField* getField(int16_t row) const;
    Label* getLabel(int16_t row) const;
    Button* getOkButton() const { return okButton.get(); }
    Button* getCancelButton() const { return cancelButton.get(); }
    // Empty, or why OK did not close the form: a line under the fields, or two where the text
    // is wider than the form (`line` 0 or 1).
    Label* getStatusLabel(int16_t line = 0) const {
        return line >= 0 && line < 2 ? statusLines[line].get() : nullptr;
    }
    // Told when the form changed in a way its own repaint does not draw (the status line).
    void setRepaintListener(std::function<void()> listener) { redraw = std::move(listener); }

    // The personal values, row by row.
    using Values = std::array<String, fieldCount>;
    // What OK changed: the settings file's text and the personal values before and after.
    struct Kept {
        String beforeText;
        String afterText;
        Values before;
        Values after;
    };
    // Told after OK changed the settings file (the undo history keeps what it changed).
    void setKeptListener(std::function<void(const Kept&)> listener) { kept = std::move(listener); }
    // Gives the settings file back `text` when it still holds `now`; when it was changed since
    // in other ways, only the personal values are set to `values`, every other line as it is.
    // Nothing is written when there is no settings file, when it is too large to edit or when
    // nothing would change. True when the file was written.
    static bool restore(const String& now, const String& text, const Values& values);

private:
    void closeWith(Button* button);
    // Writes the fields into Vellic.cfg. False when a field holds a text the file cannot keep.
    bool keep();
    // Shows `text` under the fields, wrapped into the status lines.
    void showStatus(const char* text);

    String name;
    std::array<std::unique_ptr<TextField>, fieldCount> fields;
    std::unique_ptr<Button> okButton;
    std::unique_ptr<Button> cancelButton;
    std::array<std::unique_ptr<Label>, fieldCount> labels;
    std::array<std::unique_ptr<Label>, 2> statusLines;
    std::function<void()> redraw;
    std::function<void(const Kept&)> kept;
    std::unique_ptr<Panel> panel;
};
