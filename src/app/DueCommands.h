#pragma once

#include <cstdint>
#include <string>

#include "foundation/Date.h"
#include "toolkit/Component.h"

class Vellicor;

// The commands of the due dates and of reconciling the bank account:
// - Pay (Shift+F7 on a due entry): books the entry into the sheet chosen for it, asking for
//   that sheet the first time, and moves a repeating entry on to its next due date or removes
//   a one-time one;
// - the entry's dialog (Ctrl+F7): how it repeats, until when, where it is paid into;
// - the reminders (Alt+F7 on any sheet, and at start and after a file was opened when
//   something is due): what falls due within the days Vellic.cfg names, and the overdue,
//   with Pay, and the balances to come;
// - Reconcile (Ctrl+F6 in the bank account window) and the cleared mark (Shift+F6 there,
//   handled by the window).
// Rows typed but not left yet are booked first, as Save does.
class DueCommands {
public:
    static constexpr uint16_t payKey = 0x5A00;        // Shift+F7
    static constexpr uint16_t ruleKey = 0x6400;       // Ctrl+F7
    static constexpr uint16_t remindersKey = 0x6E00;  // Alt+F7
    static constexpr uint16_t clearedKey = 0x5900;    // Shift+F6
    static constexpr uint16_t reconcileKey = 0x6300;  // Ctrl+F6

    explicit DueCommands(Vellicor& app) : app(app), receiver(*this) {}

    // Takes the keys of these commands before the sheets and the bank account window see them
    // (registered with the input manager ahead of every sheet); it has no place on the screen.
    Component* keys() { return &receiver; }
    // A key that no window took; true when it was one of these commands.
    bool key(uint16_t key);

    // Pays due entry `index` (the one under the cursor of the due-date sheet when -1).
    void pay(int16_t index, bool reopenReminders = false);
    // Opens the entry's dialog; `thenPay` pays the entry once the dialog was accepted.
    void editRule(int16_t index, bool thenPay, bool reopenReminders = false);
    // Lists what is due. `automatic` (at start, after an open): only when something is due,
    // and in a scripted run only when VELLICOR_TODAY names the day.
    void showReminders(bool automatic);
    // The balances of the cashbook and the bank account on the day, with the payments due up
    // to it, as one line ("Cashbook 120.00  Bank account -30.00").
    std::string projectionText(const Date& day) const;
    // What the due-date sheet's printed report adds: the balances on the day last chosen in the
    // reminders (30 days from today until one was chosen).
    std::string reportAddition() const;
    // The reconcile dialog over the bank account window.
    void reconcile();

    // The day the reminders end at: today and the days of Vellic.cfg.
    int64_t remindUntil() const;

private:
    class KeyReceiver : public Component {
    public:
        explicit KeyReceiver(DueCommands& owner) : owner(owner) {}
        int16_t keyTyped(uint16_t key) override { return owner.key(key) ? 1 : 0; }
        int16_t mouseClicked(MouseState*) override { return 0; }
        int16_t mouseEntered(MouseState*) override { return 0; }
        int16_t mouseExited(MouseState*) override { return 0; }
        int16_t mousePressed(MouseState*) override { return 0; }
        int16_t mouseReleased(MouseState*) override { return 0; }
        int16_t mouseMoved(MouseState*) override { return 0; }
        String getName() override { return String("DueCommands"); }
        using Component::paint;
        void paint(Graphics&) override {}
        void repaint(Graphics&) override {}

    private:
        DueCommands& owner;
    };

    int16_t cursorIndex() const;
    void paid(bool reopenReminders);

    Vellicor& app;
    KeyReceiver receiver;
    Date projectOn;
};
