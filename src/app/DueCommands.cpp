/*
 * Carries out the commands for due entries, reminders and reconciling, from the key press through
 * the dialogs to the change in the sheets. Paying and editing a rule lead into each other: an
 * entry without a chosen sheet goes to the rule dialog, whose accept callback calls pay again. The
 * reopenReminders flag travels along that chain, so the reminders can come back at its end.
 * Between these steps an entry is known by its index and looked up afresh, not held by pointer.
 * The dialogs' callbacks keep the address of this object, which therefore has to outlive them.
 */
#include "app/DueCommands.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "app/Vellicor.h"
#include "format/DueDateEntry.h"
#include "format/ProjectedBalance.h"
#include "foundation/Today.h"
#include "platform/Platform.h"
#include "services/LanguageTable.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/DueDate.h"
#include "sheets/DuePayment.h"
#include "toolkit/SpreadSheet.h"
#include "windows/AccountFrame.h"
#include "windows/DialogParts.h"
#include "windows/DueRuleDialog.h"
#include "windows/ReconcileDialog.h"
#include "windows/RemindersWindow.h"
#include "windows/WindowAction.h"

namespace {

// Shows a dialog of these commands; the screen is drawn afresh when it closes.
void open(Vellicor& app, Frame* window) {
    // Null means that the allocation failed; the command then ends without a dialog.
    if (!window) return;
    window->setWindowListener(new (std::nothrow) WindowAction([&app] { app.requestRepaint(); }));
    app.showModal(window);
}

constexpr int64_t kReportDays = 30;

// The due entry at `index` of the sheet, or null.
const DueDateEntry* dueAt(const DueDate* sheet, int16_t index) {
    // A null sheet, a negative index such as the -1 of cursorIndex, and an entry of another type
    // all come out as null, so callers need a single test.
    return sheet && index >= 0 ? dynamic_cast<const DueDateEntry*>(sheet->entryAt(index)) : nullptr;
}

// The pointers are borrowed from the sheet and hold just as long as its entries stay unchanged. A
// null sheet counts as an empty one.
std::vector<const Entry*> pointersOf(const NavigateSheet* sheet) {
    std::vector<const Entry*> list;
    if (!sheet) return list;
    list.reserve(static_cast<size_t>(sheet->entryCount()));
    for (int16_t i = 0; i < sheet->entryCount(); ++i) list.push_back(sheet->entryAt(i));
    return list;
}

}  // namespace

bool DueCommands::key(uint16_t key) {
    if (key == remindersKey) {
        showReminders(false);
        return true;
    }
    // While the bank account window is open, the pay and rule keys are left untaken, even when the
    // due-date sheet is the current one.
    if (AccountFrame* frame = app.getAccountFrame()) {
        if (key == clearedKey) {
            frame->toggleCleared();
            app.requestRepaint();
            return true;
        }
        if (key == reconcileKey) {
            reconcile();
            return true;
        }
        return false;
    }
    // The second test is for the case where both pointers are null: they would compare equal, and
    // the commands would start without a sheet.
    if (app.getCurrentSheet() != app.getDueDate() || !app.getDueDate()) return false;
    if (key == payKey) {
        pay(-1);
        return true;
    }
    if (key == ruleKey) {
        editRule(-1, false);
        return true;
    }
    return false;
}

int16_t DueCommands::cursorIndex() const {
    const DueDate* sheet = app.getDueDate();
    if (!sheet || !sheet->getGrid()) return -1;
    // The grid counts its rows from the top index: with top index 20 and row 3 the entry is 23. If
    // the sheet holds 23 entries, that is the empty row after them, and the answer is -1.
    const int32_t index = sheet->getTopIndex() + sheet->getGrid()->getCurrentRow();
    return index < sheet->entryCount() ? static_cast<int16_t>(index) : int16_t(-1);
}

void DueCommands::pay(int16_t index, bool reopenReminders) {
    if (!app.bookTypedRows()) return;
    // The cursor is turned into an index after the typed rows were booked, so the index fits the
    // sheet as it is now.
    if (index < 0) index = cursorIndex();
    const DueDateEntry* due = dueAt(app.getDueDate(), index);
    if (!due) return;
    // Taken out before the payment, which may remove the entry that due points at; the sheet is
    // still needed for the check further down.
    const RepeatRule::PayInto into = due->getRepeat().payInto;
    if (into == RepeatRule::PayInto::notChosen) {
        // Asked once: the choice stays with the entry.
        editRule(index, true, reopenReminders);
        return;
    }
    // After a payment that failed, the notice depends on the target sheet being at its limit. The
    // refresh at the end, and the reopening of the reminders if it was asked for, happen either
    // way.
    if (!DuePayment::pay(app.getBook(), index, Today::date()).paid) {
        // The sheet it goes into is full: the notice of a full sheet says so.
        const NavigateSheet* sheet = DuePayment::sheetOf(app.getBook(), into);
        if (sheet && sheet->entryCount() >= NavigateSheet::maxEntries) {
            app.showRefusal(TypedInput::sheetFull());
        }
    }
    paid(reopenReminders);
}

void DueCommands::paid(bool reopenReminders) {
    // A payment into the bank account shows in its window at once.
    if (AccountFrame* frame = app.getAccountFrame()) frame->refresh();
    app.requestRepaint();
    // Reopened as if automatically, so the list stays away once nothing is due any more.
    if (reopenReminders) showReminders(true);
}

void DueCommands::editRule(int16_t index, bool thenPay, bool reopenReminders) {
    if (!app.bookTypedRows()) return;
    if (index < 0) index = cursorIndex();
    const DueDateEntry* due = dueAt(app.getDueDate(), index);
    if (!due) return;
    // This is a copy: offering the cashbook in the dialog leaves the entry's own rule alone until
    // setRule stores the accepted one.
    RepeatRule start = due->getRepeat();
    // A Pay asks for the sheet: the cashbook is offered first.
    if (thenPay && start.payInto == RepeatRule::PayInto::notChosen) {
        start.payInto = RepeatRule::PayInto::cash;
    }
    // The entry is found again by its place when the dialog ends: nothing else can change the
    // sheet while the dialog is open.
    auto* dialog = new (std::nothrow) DueRuleDialog(
        app.getDueDate()->shownText(due->getDescription()).data(), due->getDueDate(), start,
        [this, index, thenPay, reopenReminders](const RepeatRule& rule) {
            DueDate* dueSheet = app.getDueDate();
            if (!dueSheet || !DuePayment::setRule(*dueSheet, index, rule)) return;
            // The rule's change keeps the entry where it stands: it is found again by its rule.
            if (thenPay && rule.payInto != RepeatRule::PayInto::notChosen) {
                // The rule was stored just above, so pay now finds a sheet and does not open this
                // dialog again. If the accepted rule still names no sheet, the other branch is
                // taken: the rule is kept, nothing is paid, and the two methods cannot call each
                // other in a circle.
                pay(index, reopenReminders);
            } else {
                paid(reopenReminders);
            }
        },
        [this] { app.requestRepaint(); });
    open(app, dialog);
}

int64_t DueCommands::remindUntil() const {
    // The check for an automatic opening and the lines of the list both use this limit, so they
    // agree on what is due. Day number 1000 with 7 reminder days gives 1007.
    return Today::dayNumber() + app.getConfiguration().getReminderDays();
}

void DueCommands::showReminders(bool automatic) {
    DueDate* sheet = app.getDueDate();
    if (!sheet) return;
    if (automatic) {
        // Without a fixed day, the date of the run would decide whether this window opens, and the
        // script's input would meet a different screen.
        if (Platform::scriptRunning() && !std::getenv("VELLICOR_TODAY")) return;
        if (DuePayment::dueUpTo(*sheet, remindUntil()).empty()) return;
    } else if (!app.bookTypedRows()) {
        return;
    }
    // A day of 0 marks that no date was set yet. Once set, the date stays for later openings, and
    // reportAddition uses it too.
    if (projectOn.getDay() == 0) projectOn = Today::dateOfDay(Today::dayNumber() + kReportDays);
    RemindersWindow* window = nullptr;
    window = new (std::nothrow) RemindersWindow(
        [this] {
            std::vector<RemindersWindow::Line> lines;
            DueDate* dueSheet = app.getDueDate();
            if (!dueSheet) return lines;
            for (int16_t i : DuePayment::dueUpTo(*dueSheet, remindUntil())) {
                const DueDateEntry* due = dueAt(dueSheet, i);
                if (!due) continue;
                // The line carries the entry's index in the sheet, not its place in this list,
                // because the pay callback looks the entry up by that number.
                lines.push_back({i, RemindersWindow::lineText(
                                        due->getDueDate(), due->getAmount(),
                                        dueSheet->shownText(due->getDescription()).data())});
            }
            return lines;
        },
        [this](int16_t index) {
            DueDate* dueSheet = app.getDueDate();
            const auto* due =
                dueSheet ? dynamic_cast<const DueDateEntry*>(dueSheet->entryAt(index)) : nullptr;
            if (!due) return true;
            if (due->getRepeat().payInto == RepeatRule::PayInto::notChosen) {
                // The dialog asks first; the list comes back afterwards.
                editRule(index, true, true);
                // False says that the payment was not made here but goes on in the rule dialog; an
                // entry that is no longer found counts as done and answers true.
                return false;
            }
            pay(index, false);
            return true;
        },
        [this](const Date& day) {
            projectOn = day;
            return projectionText(day);
        },
        projectOn, [this] { app.requestRepaint(); });
    open(app, window);
}

std::string DueCommands::projectionText(const Date& day) const {
    const std::vector<const Entry*> cash = pointersOf(app.getCashbook());
    const std::vector<const Entry*> bank = pointersOf(app.getBankAccount());
    const std::vector<const Entry*> due = pointersOf(app.getDueDate());
    const ProjectedBalance::Balances balances = ProjectedBalance::on(day, cash, bank, due);
    return std::string(languageText(TextSlot::kCashbookTitle)) + " " +
           DialogParts::amountText(balances.cash) + "   " +
           languageText(TextSlot::kBankAccountTitle) + " " + DialogParts::amountText(balances.bank);
}

std::string DueCommands::reportAddition() const {
    // The fallback is not stored: until the reminders set a day, a report printed tomorrow shows
    // balances one day later than today's.
    const Date day =
        projectOn.getDay() != 0 ? projectOn : Today::dateOfDay(Today::dayNumber() + kReportDays);
    return std::string("\n") + languageText(TextSlot::kBalanceOn) + " " + day.toShortText().data() +
           ": " + projectionText(day) + "\n";
}

void DueCommands::reconcile() {
    BankAccount* bank = app.getBankAccount();
    AccountFrame* frame = app.getAccountFrame();
    if (!bank || !frame) return;
    // A negative answer ends the command before the dialog opens, so the account is not reconciled
    // while a typed row is still outside it.
    if (frame->bookTypedRow() < 0) return;
    auto* dialog = new (std::nothrow) ReconcileDialog(
        *bank, Today::date(),
        [this] {
            // The window is asked for again because this runs later, when the pointer fetched
            // above may no longer be valid.
            if (AccountFrame* shown = app.getAccountFrame()) shown->refresh();
            app.requestRepaint();
        },
        [this] { app.requestRepaint(); });
    open(app, dialog);
}
