#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sheets/SheetObserver.h"

class Entry;
class NavigateSheet;
class SheetBook;

// The document's undo history: what the user changed in the entries of the four sheets (the
// bank account window's rows included), kept as steps that Undo takes back and Redo makes
// again, newest first. The document (SheetBook) owns it and watches its sheets with it from
// create() on; create() and read() -- New and Open -- empty it.
//
// Steps. Outside a group every change of an entry (stored, added, removed) is a step of its
// own, and a sort joins the change that caused it. Everything changed inside a group, in any
// of the sheets, is one step. A group is opened by an object of the class Group, which ends it
// when it goes out of scope, or by beginGroup() and endGroup() in pairs:
//
//     {
//         UndoHistory::Group step(book.history());
//         cashbook.setEntryAt(cashbook.entryCount(), texts);  // books the payment
//         dueDate.deleteCurrentEntry();                       // and removes the due entry
//     }   // one Undo takes back both, one Redo makes both again
//
// Groups nest; only the outermost one ends the step, and a group that changed nothing makes
// none. The program opens a group around each key or mouse event it handles, so whatever one
// event changes -- a row booked and the sort it caused, a paste, an import of many rows -- is
// one step even without a group of its own; commands that change several entries still open
// their own group, so that they stay one step wherever they are called from.
//
// Undo and Redo make their changes through the sheets' replay functions: the other observers
// of the sheets (the recovery journal) are told of them as of any change, and the sheets are
// marked modified (an undo after a save changes the document again). A change made after an
// Undo drops the steps that Redo could have made again.
//
// The history is bounded: it keeps at most stepLimit() steps and about byteLimit() bytes of
// entries and orders; the oldest steps go first (the newest one is always kept).
class UndoHistory : public SheetObserver {
public:
    // Makes the changes within its lifetime one step (see above).
    class Group {
    public:
        explicit Group(UndoHistory& history) : history(history) { history.beginGroup(); }
        ~Group() { history.endGroup(); }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        UndoHistory& history;
    };

    // A change that is not a change of entries (a setting, say), which the history takes
    // back and makes again as part of a step: added by add(), it joins the open group's step
    // or is a step of its own.
    class Action {
    public:
        virtual ~Action() = default;
        virtual void undo() = 0;
        virtual void redo() = 0;
        // About the bytes the action holds, counted against byteLimit().
        virtual std::size_t bytes() const { return sizeof(*this); }
    };

    // Where an undone or redone step leaves the user: the sheet and the entry index of the
    // entry it restored (the entry count: the empty row after the entries); sheet null when
    // nothing was undone or redone, or the step changed no entry.
    struct Place {
        NavigateSheet* sheet = nullptr;
        int32_t index = -1;
    };

    // Told where the changes of one step begin and end, in whichever sheets: at the outermost
    // group, and around an Undo or Redo made outside a group. The recovery journal marks a
    // step of several changes so that a crash in the middle of writing it restores none of it.
    class StepListener {
    public:
        virtual ~StepListener() = default;
        virtual void stepBegins() = 0;
        virtual void stepEnds() = 0;
    };

    static constexpr std::size_t defaultStepLimit = 10000;
    static constexpr std::size_t defaultByteLimit = 64U * 1024U * 1024U;

    explicit UndoHistory(SheetBook& book);
    ~UndoHistory() override;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Watches every sheet the book holds now (SheetBook::create calls it) / stops watching.
    // A history that could not watch every sheet keeps nothing: it would miss changes.
    void watch();
    void unwatch();
    // Forgets every step (New, Open).
    void clear();

    void beginGroup();
    void endGroup();
    bool inGroup() const { return depth > 0; }
    // One listener at a time; null stops telling.
    void setStepListener(StepListener* listener) { stepListener = listener; }
    StepListener* getStepListener() const { return stepListener; }
    // Adds a change of another kind to the history (see Action).
    void add(std::unique_ptr<Action> action);

    bool canUndo() const { return !undoSteps.empty(); }
    bool canRedo() const { return !redoSteps.empty(); }
    // Takes back the newest step / makes the newest undone step again. Called within a group,
    // what the group changed so far is a step of its own first. Nothing happens when there is
    // nothing to undo or redo (the place's sheet is null then).
    Place undo();
    Place redo();

    std::size_t undoCount() const { return undoSteps.size(); }
    std::size_t redoCount() const { return redoSteps.size(); }
    // About the bytes the kept steps hold.
    std::size_t bytesHeld() const { return held; }
    void setLimits(std::size_t steps, std::size_t bytes);
    std::size_t stepLimit() const { return maxSteps; }
    std::size_t byteLimit() const { return maxBytes; }

    // SheetObserver
    void entryStored(NavigateSheet& sheet, int32_t index, const Entry* previous) override;
    void entryRemoved(NavigateSheet& sheet, int32_t index, const Entry& removed) override;
    void entriesSorted(NavigateSheet& sheet, int16_t trackedIndex) override;
    void entryMoved(NavigateSheet& sheet, int32_t from, int32_t to) override;
    void entriesReordered(NavigateSheet& sheet, const std::vector<int32_t>& order) override;

private:
    struct Change;
    struct Step;

    // Adds a change: to the open step, or as a new step (`joins`: a sort or move, which
    // joins the open step also outside a group).
    void record(Change change, bool joins);
    Step& openNewStep();
    void trim();
    static std::size_t bytesOf(const Change& change);
    NavigateSheet* sheetById(int16_t id) const;
    bool apply(const Change& change, bool forward);
    // Undo (forward false) or redo: makes the newest step of `from` and moves it onto `to`.
    Place takeStep(std::vector<std::unique_ptr<Step>>& from, std::vector<std::unique_ptr<Step>>& to,
                   bool forward);
    // The step's first change of an entry follows its entry through the later changes.
    static void follow(Step& step, const Change& change);
    // Drops everything after a change that could not be made (the sheets are no longer the
    // ones the steps were kept for).
    void failed();

    SheetBook& book;
    // Oldest first. Vectors, which take no memory while empty: the program makes its document
    // before it can tell of memory running out.
    std::vector<std::unique_ptr<Step>> undoSteps;
    std::vector<std::unique_ptr<Step>> redoSteps;
    std::size_t held = 0;
    std::size_t maxSteps = defaultStepLimit;
    std::size_t maxBytes = defaultByteLimit;
    int depth = 0;
    StepListener* stepListener = nullptr;
    // The newest step still takes changes (within a group, or a sort after its cause).
    bool stepOpen = false;
    // Undo or Redo is making its changes: they are not recorded.
    bool applying = false;
    // Every sheet of the book is watched.
    bool watching = false;
};
