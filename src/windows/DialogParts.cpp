/*
 * Builds the widgets and fixed-width texts that dialogs share, and picks the language text that
 * explains a failed file write. The functions keep no state, and each widget belongs to the caller
 * through its unique_ptr. settingsNotWritten passes the error and step held by the settings to
 * writeFailureReason and replaces a 0 with the general text, while DocumentFiles::writeFile
 * handles the 0 itself.
 */
#include "windows/DialogParts.h"

#include <cerrno>

#include "platform/KeyMap.h"
#include "services/Configuration.h"
#include "services/LanguageTable.h"
#include "services/SystemServices.h"
#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/TextField.h"

namespace DialogParts {

int16_t writeFailureReason(const std::string& path, int err, AtomicFile::Step step) {
    // Tested before the step, so a backup whose name is too long is reported as that and not as a
    // missing backup.
    if (err == ENAMETOOLONG) return TextSlot::kNameTooLong;
    if (step == AtomicFile::Step::Backup || step == AtomicFile::Step::Link) {
        return TextSlot::kNoBackup;
    }
    // Other errors at this step, such as ENOSPC, fall through to 0.
    if (step == AtomicFile::Step::Open && (err == EACCES || err == EROFS || err == EPERM)) {
        // The file itself may be written by nobody; else its folder takes no new file.
        return err == EACCES && AtomicFile::replaceable(path) != 0 ? TextSlot::kNoWritePermission
                                                                   : TextSlot::kFolderReadOnly;
    }
    return 0;
}

int16_t settingsNotWritten(const Configuration& settings) {
    const int16_t reason = writeFailureReason(settings.getFileName().data(),
                                              settings.getWriteError(), settings.getWriteStep());
    return reason != 0 ? reason : static_cast<int16_t>(TextSlot::kSaveFailed);
}

uint16_t altOfFirstLetter(const std::string& label) {
    for (char c : label) {
        // Characters without an Alt code are skipped, so the key may come from a later character;
        // 0 means none had one.
        if (const uint16_t code = KeyMap::altCode(c)) return code;
    }
    return 0;
}

std::unique_ptr<Button> makeButton(const std::string& label, uint16_t key, int16_t x, int16_t y,
                                   int16_t w) {
    auto button = std::make_unique<Button>();
    button->setLabel(label.c_str());
    button->setActionCommand(label.c_str());
    button->setShortcut(key);
    button->setPosition(x, y);
    button->setSize(w, 18);
    return button;
}

std::string padded(std::string text, size_t cells) {
    // Cutting first keeps the unsigned subtraction below from wrapping: "abcdef" in 4 cells gives
    // "abcd", "ab" gives "ab" and two blanks.
    if (text.size() > cells) text.resize(cells);
    text.append(cells - text.size(), ' ');
    return text;
}

std::string rightAligned(std::string text, size_t cells) {
    // Longer text is returned uncut, unlike in padded.
    if (text.size() < cells) text.insert(0, cells - text.size(), ' ');
    return text;
}

std::unique_ptr<Label> makeLabel(const std::string& text, int16_t x, int16_t y, int16_t w) {
    auto label = std::make_unique<Label>(text.c_str());
    label->setPosition(x, y);
    label->setSize(w, 20);
    label->setForeground(Color::black);
    return label;
}

std::unique_ptr<TextField> makeField(const std::string& text, int16_t x, int16_t y, int16_t w) {
    auto field = std::make_unique<TextField>();
    field->setPosition(x, y);
    field->setSize(w, 19);
    field->addText(String(text.c_str()));
    return field;
}

std::string plainText(int16_t slot) {
    std::string text = languageText(slot);
    // The cut comes before the trimming, so a text that starts with two blanks ends up empty.
    if (const size_t gap = text.find("  "); gap != std::string::npos) text.resize(gap);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

std::string amountText(double value) {
    char text[kAmountTextSize];
    floatToText(value, text, 1);
    std::string out = text;
    // A text of blanks alone gives npos here, which erases it all.
    out.erase(0, out.find_first_not_of(' '));
    return out;
}

}  // namespace DialogParts
