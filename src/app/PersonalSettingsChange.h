#pragma once

#include <cstddef>

#include "sheets/UndoHistory.h"
#include "windows/PersonalInfoDialog.h"

// A change the personal form made to Vellic.cfg, as a step of the undo history: Undo gives the
// file back the text it had before, Redo the text OK wrote. A file changed since in other ways
// (in Data and settings) keeps those changes: only its personal values are set.
class PersonalSettingsChange : public UndoHistory::Action {
public:
    explicit PersonalSettingsChange(const PersonalInfoDialog::Kept& change) : change(change) {}

    void undo() override {
        PersonalInfoDialog::restore(change.afterText, change.beforeText, change.before);
    }
    void redo() override {
        PersonalInfoDialog::restore(change.beforeText, change.afterText, change.after);
    }
    std::size_t bytes() const override;

private:
    PersonalInfoDialog::Kept change;
};
