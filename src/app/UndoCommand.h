#pragma once

class Vellicor;

// The Undo and Redo commands. A row typed but not left yet is booked first, as Save does, so
// that Undo takes back what the screen shows last (and Redo can make it again); a row that
// cannot be booked keeps its notice and nothing is undone. Then the newest step of the
// document's undo history is taken back (or made again), every sheet shows its entries as they
// are now, and the entry the step restored is shown in its sheet (the bank account in its
// window) with the cursor on it. With nothing to undo or redo a notice says so.
class UndoCommand {
public:
    explicit UndoCommand(Vellicor& app) : app(app) {}

    void undo() { run(false); }
    void redo() { run(true); }

private:
    void run(bool forward);

    Vellicor& app;
};
