/*
 * Writes each change of a document to a recovery journal and replays that journal after a crash.
 * The sheets and the undo history call in as observers: a change becomes a record through record()
 * or sectionChanged(), and write() decides whether it is held back or written. Steps of several
 * changes are framed by marks, so that find() and restore() can leave out a last step that was not
 * finished. begin() must come before changes are recorded, and sync() puts them on disk. The first
 * error stops the watching through failed().
 */
#include "sheets/DocumentJournal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <new>
#include <sstream>
#include <string_view>

#include "format/ByteStream.h"
#include "format/CodeNames.h"
#include "format/EntryMarks.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"

namespace {

std::string entryBytes(const Entry& entry) {
    std::ostringstream out;
    entry.write(out);
    return out.str();
}

// Writes four bytes, lowest first, whatever the machine's byte order: 258 becomes 02 01 00 00. A
// negative index survives, as -1 is written as FF FF FF FF and readIndices() gives -1 again.
void appendIndex(std::string& bytes, int32_t index) {
    const uint32_t value = static_cast<uint32_t>(index);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFFU));
    }
}

// These numbers are stored in the journal and checked by applyStore(), so changing one makes
// journals already on disk unreadable.
enum ItemWhose : uint8_t { keptBySheet = 1, entryOwn = 2 };

// An item is a head of seven bytes, one for `whose`, two for the tag and four for the length,
// followed by its content. applyStore() walks the items by the same sizes.
void appendItem(std::string& bytes, ItemWhose whose, uint16_t tag, const std::string& item) {
    bytes.push_back(static_cast<char>(whose));
    bytes.push_back(static_cast<char>(tag & 0xFFU));
    bytes.push_back(static_cast<char>(tag >> 8));
    appendIndex(bytes, static_cast<int32_t>(item.size()));
    bytes.append(item);
}

// The caller must have checked that `at` + `width` lies within `bytes`; `width` may be 4 at most,
// as the result has 32 bits.
uint32_t readUint(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// The indices kept in `bytes`; false when they are not whole.
bool readIndices(const std::string& bytes, std::vector<int32_t>& indices) {
    if (bytes.size() % 4 != 0) return false;
    indices.clear();
    indices.reserve(bytes.size() / 4);
    for (size_t at = 0; at < bytes.size(); at += 4) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        }
        indices.push_back(static_cast<int32_t>(value));
    }
    return true;
}

}  // namespace

DocumentJournal::DocumentJournal(SheetBook& documentBook) : book(documentBook) {}

// The history and the sheets may still refer to this object, so it has to be taken off them before
// it goes. The book must outlive the journal for that.
DocumentJournal::~DocumentJournal() {
    watch(false);
}

std::string DocumentJournal::copyPathFor(const std::string& dataFile) {
    return RecoveryJournal::pathFor(dataFile) + "~";
}

// The step flags are cleared before watch(false), which calls closeStep(): with a change still
// held, that would write to the journal that just failed and come back here.
void DocumentJournal::failed(int err) {
    error = err;
    holding = false;
    inStep = false;
    stepMarked = false;
    watch(false);
}

void DocumentJournal::watch(bool on) {
    // What the open step wrote so far is closed as a step of its own.
    if (!on) closeStep();
    // Set only after closeStep(), which drops a held change when nothing is being watched.
    watching = on;
    UndoHistory& history = book.history();
    if (on) {
        history.setStepListener(this);
        // Watching from within a step (a restore made by a key): the rest of it is one step.
        inStep = history.inGroup();
        stepMarked = false;
    } else if (history.getStepListener() == this) {
        history.setStepListener(nullptr);
    }
    bool missed = false;
    for (size_t i = 0; i < SheetBook::count; ++i) {
        NavigateSheet* sheet = book.sheetAt(i);
        if (!sheet) continue;
        if (!on) {
            sheet->removeObserver(this);
        } else if (!sheet->addObserver(this)) {
            missed = true;
        }
    }
    // A journal that would miss a sheet's changes is no journal.
    if (missed) failed(ENOMEM);
}

// No file is created yet; append() does that with the first change it writes. The identity is
// taken now, so that it describes the data file as it stands before those changes.
void DocumentJournal::begin(const std::string& dataFile) {
    end(false);
    journalPath = RecoveryJournal::pathFor(dataFile);
    identity = RecoveryJournal::identityOf(dataFile);
    error = 0;
    watch(true);
}

void DocumentJournal::end(bool removeFile) {
    // A change held back goes with the file it belongs to.
    if (removeFile) holding = false;
    watch(false);
    if (removeFile && journal.isOpen()) {
        journal.remove();
    } else if (removeFile && !journalPath.empty()) {
        // Whatever lies under the name belongs to this document, which is done with it.
        ::unlink(journalPath.c_str());
    } else {
        journal.close();
    }
}

// A held change is written with an opening mark, because its step is not over. If the program
// stops before the closing mark, wholeSteps() finds the step open and leaves it out. With no file
// started there is nothing to sync, which counts as success.
int DocumentJournal::sync() {
    if (holding && watching) {
        const int err = writeHeld();
        if (err != 0) {
            failed(err);
            return err;
        }
    }
    if (!journal.isOpen()) return 0;
    const int err = journal.sync();
    if (err != 0) failed(err);
    return err;
}

// The code page record comes ahead of the changes, because applySection() must set the page before
// the texts that follow are replayed. Its leading byte 1 says that the section is present, as in
// sectionChanged().
int DocumentJournal::startFile() {
    int err = journal.start(journalPath, identity);
    if (err == 0 && book.codePageUnsaid()) {
        ExtensionRecord page;
        page.recordCodePage(book.codePage());
        err = journal.append(SectionChanged, 0, ExtensionRecord::codePage,
                             '\1' + *page.section(ExtensionRecord::codePage));
    }
    return err;
}

int DocumentJournal::append(uint8_t kind, uint16_t sheet, int32_t index, std::string_view bytes) {
    const int err = journal.isOpen() ? 0 : startFile();
    return err != 0 ? err : journal.append(kind, sheet, index, bytes);
}

// A mark has the shape of a section record: byte 0, as for a removed section, then one byte more.
// That extra byte and stepMarkTag as the index are what isStepMark() looks for.
int DocumentJournal::appendMark(StepMark mark) {
    const char bytes[2] = {'\0', static_cast<char>(mark)};
    return append(SectionChanged, 0, stepMarkTag, std::string_view(bytes, sizeof bytes));
}

int DocumentJournal::writeHeld() {
    holding = false;
    stepMarked = true;
    const int err = appendMark(stepOpens);
    return err != 0 ? err : append(held.kind, held.sheet, held.index, held.bytes);
}

// Frames a step with marks only when it needs them. Of the changes A, B and C, A is held back; B
// causes the opening mark, A and B to be written; C follows directly, and closeStep() adds the
// closing mark. A step of A alone is written as just A, unless sync() comes in between. Changes
// outside a step go straight to the file.
int DocumentJournal::write(Change change, uint16_t sheet, int32_t index, std::string bytes) {
    if (!inStep) return append(change, sheet, index, bytes);
    if (!stepMarked && !holding) {
        held.kind = change;
        held.sheet = sheet;
        held.index = index;
        held.bytes = std::move(bytes);
        holding = true;
        return 0;
    }
    const int err = holding ? writeHeld() : 0;
    return err != 0 ? err : append(change, sheet, index, bytes);
}

// The flags are reset before anything is written, so that failed(), which comes back here through
// watch(), finds nothing left to write. `marked` keeps the one value still needed.
void DocumentJournal::closeStep() {
    const bool marked = stepMarked;
    inStep = false;
    stepMarked = false;
    if (!watching) {
        holding = false;
        return;
    }
    int err = 0;
    if (holding) {
        holding = false;
        err = append(held.kind, held.sheet, held.index, held.bytes);
    } else if (marked) {
        err = appendMark(stepCloses);
    }
    if (err != 0) failed(err);
}

void DocumentJournal::stepBegins() {
    if (!watching) return;
    closeStep();
    // Closing the previous step can fail and stop the watching, so the new step starts only if it
    // is still on.
    inStep = watching;
}

void DocumentJournal::stepEnds() {
    // Called as a group ends, from a destructor: memory running out fails the journal instead.
    try {
        closeStep();
    } catch (const std::bad_alloc&) {
        failed(ENOMEM);
    }
}

void DocumentJournal::record(Change change, const NavigateSheet& sheet, int32_t index,
                             const std::string& bytes) {
    if (!watching) return;
    const int err = write(change, static_cast<uint16_t>(sheet.getSheetId()), index, bytes);
    if (err != 0) failed(err);
}

// Runs after the sheet has stored the entry, which is read back by its index. The bytes are the
// entry's length, the entry itself and then its items; the length tells applyStore() where the
// items begin. A null `previous` means that the entry was appended.
void DocumentJournal::entryStored(NavigateSheet& sheet, int32_t index, const Entry* previous) {
    const Entry* entry = sheet.entryAt(static_cast<int16_t>(index));
    if (!entry) return;
    const std::string own = entryBytes(*entry);
    std::string bytes;
    appendIndex(bytes, static_cast<int32_t>(own.size()));
    bytes.append(own);
    const NavigateSheet::KeptData kept = sheet.keptDataOf(entry);
    for (size_t t = 0; t < kept.size(); ++t) {
        if (kept[t]) appendItem(bytes, keptBySheet, NavigateSheet::keptEntryTags[t], *kept[t]);
    }
    uint16_t tag = 0;
    const std::string mark = EntryMarks::markOf(*entry, tag);
    if (!mark.empty()) appendItem(bytes, entryOwn, tag, mark);
    record(previous ? StoredMarked : AppendedMarked, sheet, index, bytes);
}

void DocumentJournal::sectionChanged(uint16_t tag) {
    const std::string* section = book.extensions().section(tag);
    // The first byte is 1 when the section's content follows and 0 when the section is gone, so an
    // empty section differs from a removed one.
    std::string bytes(1, section ? '\1' : '\0');
    if (section) bytes.append(*section);
    if (!watching) return;
    const int err = write(SectionChanged, 0, tag, std::move(bytes));
    if (err != 0) failed(err);
}

void DocumentJournal::entryRemoved(NavigateSheet& sheet, int32_t index, const Entry&) {
    record(Removed, sheet, index, std::string());
}

void DocumentJournal::entriesSorted(NavigateSheet& sheet, int16_t trackedIndex) {
    record(Sorted, sheet, trackedIndex, std::string());
}

void DocumentJournal::entryMoved(NavigateSheet& sheet, int32_t from, int32_t to) {
    std::string bytes;
    appendIndex(bytes, to);
    record(Moved, sheet, from, bytes);
}

void DocumentJournal::entriesReordered(NavigateSheet& sheet, const std::vector<int32_t>& order) {
    std::string bytes;
    bytes.reserve(order.size() * 4);
    for (const int32_t from : order) appendIndex(bytes, from);
    record(Reordered, sheet, static_cast<int32_t>(order.size()), bytes);
}

bool DocumentJournal::isStepMark(const RecoveryJournal::Record& record) {
    return record.kind == SectionChanged && record.index == stepMarkTag &&
           record.bytes.size() == 2 && record.bytes[0] == '\0' &&
           (record.bytes[1] == stepOpens || record.bytes[1] == stepCloses);
}

// Answers how many leading records may be replayed. For A, opening mark, B, C and no closing mark
// it answers 1 and sets `cut`, so B and C are dropped with their step. A second opening mark
// inside an open step changes nothing: the count still goes back to the first.
size_t DocumentJournal::wholeSteps(const std::vector<RecoveryJournal::Record>& records, bool& cut) {
    size_t opened = 0;
    bool open = false;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!isStepMark(records[i])) continue;
        if (records[i].bytes[1] == stepCloses) {
            open = false;
        } else if (!open) {
            open = true;
            opened = i;
        }
    }
    cut = open;
    return open ? opened : records.size();
}

// Only reads, so the book and the files stay as they are. An offer can be found with `belongs`
// false, when the data file's identity differs from the one in the journal; restore() turns such a
// journal down.
DocumentJournal::Offer DocumentJournal::find(const std::string& dataFile) {
    Offer offer;
    offer.path = RecoveryJournal::pathFor(dataFile);
    const RecoveryJournal::Contents contents = RecoveryJournal::read(offer.path);
    if (!contents.found || contents.records.empty()) return offer;
    const size_t whole = wholeSteps(contents.records, offer.cut);
    // A sort or a move is part of the change that caused it.
    // So is the code page the journal tells before the first change.
    for (size_t i = 0; i < whole; ++i) {
        const RecoveryJournal::Record& change = contents.records[i];
        if (change.kind != Sorted && change.kind != Moved && change.kind != Reordered &&
            !(change.kind == SectionChanged && change.index == ExtensionRecord::codePage) &&
            !isStepMark(change))
            ++offer.changes;
    }
    if (offer.cut && offer.changes == 0) {
        std::cerr << "DocumentJournal::find(): " << offer.path
                  << ": its only changes, one step, were not written whole; nothing to restore\n";
        return offer;
    }
    offer.found = true;
    const auto first =
        std::find_if(contents.records.begin(), contents.records.begin() + whole,
                     [](const RecoveryJournal::Record& r) { return !isStepMark(r); });
    offer.from =
        (first != contents.records.begin() + whole ? *first : contents.records.front()).time;
    // `whole` is at least 1 here: an uncut journal has records, and a cut one with `whole` 0 has
    // no changes and returned above.
    offer.to = contents.records[whole - 1].time;
    offer.belongs = contents.identity == RecoveryJournal::identityOf(dataFile);
    return offer;
}

// Takes apart what entryStored() put together. The entry is built apart from the sheet and handed
// over in the last statement, so bytes that break off or an unknown item leave the sheet
// unchanged.
bool DocumentJournal::applyStore(NavigateSheet& sheet, const RecoveryJournal::Record& change) {
    const std::string_view bytes = change.bytes;
    if (bytes.size() < 4) return false;
    const size_t ownSize = readUint(bytes, 0, 4);
    if (bytes.size() - 4 < ownSize) return false;
    std::unique_ptr<Entry> entry = sheet.makeEntry();
    if (!entry) return false;
    // The stream reads the bytes where they lie: they must outlive it.
    const std::string own(bytes.substr(4, ownSize));
    ByteStream in(own);
    if (entry->read(in) != 1) return false;
    NavigateSheet::KeptData kept;
    for (size_t at = 4 + ownSize; at < bytes.size();) {
        if (bytes.size() - at < 7) return false;
        const auto whose = static_cast<uint8_t>(bytes[at]);
        const auto tag = static_cast<uint16_t>(readUint(bytes, at + 1, 2));
        const size_t length = readUint(bytes, at + 3, 4);
        at += 7;
        if (bytes.size() - at < length) return false;
        const std::string item(bytes.substr(at, length));
        at += length;
        if (whose == entryOwn) {
            if (!EntryMarks::setMark(*entry, tag, item)) return false;
            continue;
        }
        if (whose != keptBySheet) return false;
        size_t t = 0;
        while (t < kept.size() && NavigateSheet::keptEntryTags[t] != tag) ++t;
        if (t == kept.size()) return false;
        kept[t] = item;
    }
    return sheet.replayStore(change.index, change.kind == AppendedMarked, std::move(entry), kept);
}

bool DocumentJournal::applySection(const RecoveryJournal::Record& change) {
    if (change.bytes.empty() || change.index < 0 || change.index > 0xFFFF) return false;
    const auto tag = static_cast<uint16_t>(change.index);
    if (tag == ExtensionRecord::codePage) {
        // The page the texts of the changes that follow are typed in; the record itself says
        // what the save finds true of the texts.
        ExtensionRecord page;
        if (change.bytes[0] != 1 || !page.setSection(tag, change.bytes.substr(1))) return false;
        book.takeCodePage(page.recordedCodePage());
        return true;
    }
    ExtensionRecord& record = book.extensions();
    if (change.bytes[0] == 0) {
        record.removeSection(tag);
    } else if (change.bytes[0] != 1 || !record.setSection(tag, change.bytes.substr(1))) {
        return false;
    }
    if (tag == ExtensionRecord::codeNames) {
        CodeNames names;
        if (!names.read(record)) return false;
        for (size_t i = 0; i < SheetBook::count; ++i) {
            if (NavigateSheet* sheet = book.sheetAt(i)) sheet->setCodeNames(names);
        }
    }
    book.setModified(1);
    return true;
}

bool DocumentJournal::apply(const RecoveryJournal::Record& change) {
    if (isStepMark(change)) return true;
    if (change.kind == SectionChanged) return applySection(change);
    NavigateSheet* sheet = nullptr;
    for (size_t i = 0; i < SheetBook::count && !sheet; ++i) {
        NavigateSheet* candidate = book.sheetAt(i);
        if (candidate && candidate->getSheetId() == change.sheet) sheet = candidate;
    }
    if (!sheet) return false;
    switch (change.kind) {
        // These two kinds hold the bare entry, with no length before it and no items after it;
        // entryStored() writes the marked kinds below.
        case Stored:
        case Appended: {
            std::unique_ptr<Entry> entry = sheet->makeEntry();
            if (!entry) return false;
            ByteStream in(change.bytes);
            if (entry->read(in) != 1) return false;
            return sheet->replayStore(change.index, change.kind == Appended, std::move(entry));
        }
        case StoredMarked:
        case AppendedMarked:
            return applyStore(*sheet, change);
        case Removed:
            return sheet->replayRemove(change.index);
        case Sorted:
            return sheet->replaySort(static_cast<int16_t>(change.index));
        case Moved: {
            std::vector<int32_t> to;
            if (!readIndices(change.bytes, to) || to.size() != 1) return false;
            return sheet->replayMove(change.index, to[0]);
        }
        case Reordered: {
            std::vector<int32_t> order;
            if (!readIndices(change.bytes, order)) return false;
            return sheet->replayReorder(order);
        }
        default:
            return false;
    }
}

// The identity is checked before the book is touched, and end(false) stops the watching so that
// replayed changes are not recorded as new ones. A record that cannot be applied gives -1, with
// the earlier ones already in the book. Otherwise the answer is the number of records replayed,
// step marks included.
int DocumentJournal::restore(const std::string& dataFile) {
    const std::string path = RecoveryJournal::pathFor(dataFile);
    const RecoveryJournal::Contents contents = RecoveryJournal::read(path);
    const RecoveryJournal::Identity now = RecoveryJournal::identityOf(dataFile);
    if (!contents.found || contents.identity != now) return -1;
    end(false);
    bool cut = false;
    const size_t whole = wholeSteps(contents.records, cut);
    for (size_t i = 0; i < whole; ++i) {
        if (!apply(contents.records[i])) return -1;
    }
    if (cut) {
        std::cerr << "DocumentJournal::restore(): " << path << ": the last step ("
                  << contents.records.size() - whole
                  << " records) was not written whole and is left out\n";
    }
    // The same changes go into a fresh journal under a temporary name, which then replaces the
    // old one: at every moment one complete journal of them is on disk.
    const std::string fresh = path + ".new";
    journalPath = path;
    identity = now;
    error = journal.start(fresh, identity);
    for (size_t i = 0; i < whole && error == 0; ++i) {
        const RecoveryJournal::Record& change = contents.records[i];
        // Each record keeps its original time, which find() reports.
        error = journal.append(change.kind, change.sheet, change.index, change.bytes, change.time);
    }
    if (error == 0) error = journal.sync();
    if (error == 0) error = journal.moveTo(path);
    if (error != 0) {
        // The changes are in the book all the same, so their count is answered; `error` tells of
        // the failure, and nothing is watched from here on.
        journal.remove();
        return static_cast<int>(whole);
    }
    watch(true);
    return static_cast<int>(whole);
}

void DocumentJournal::keepAsCopy(const std::string& dataFile) {
    const std::string path = RecoveryJournal::pathFor(dataFile);
    // An older copy of that name is replaced; without a journal to rename nothing happens.
    std::rename(path.c_str(), copyPathFor(dataFile).c_str());
}

// The name carries the time of the last change, or else of the journal's creation, or else the
// present. If it is taken, the endings -2 to -99 are tried in turn. An empty answer means that the
// journal was not moved.
std::string DocumentJournal::setAside(const std::string& dataFile) {
    const std::string path = RecoveryJournal::pathFor(dataFile);
    const RecoveryJournal::Contents contents = RecoveryJournal::read(path);
    const std::time_t when =
        static_cast<std::time_t>(!contents.records.empty() ? contents.records.back().time
                                 : contents.created != 0   ? contents.created
                                                           : std::time(nullptr));
    std::tm local{};
    char stamp[32] = "";
    if (localtime_r(&when, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + "-" + stamp;
    for (int n = 1; n < 100; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        struct stat st {};
        // lstat does not follow links, so a dangling link counts as a taken name, and so does any
        // error other than ENOENT.
        if (::lstat(name.c_str(), &st) == 0 || errno != ENOENT) continue;
        return std::rename(path.c_str(), name.c_str()) == 0 ? name : std::string();
    }
    return std::string();
}

// A copy that does not exist is no error, as the result of unlink is not looked at.
void DocumentJournal::removeCopy(const std::string& dataFile) {
    ::unlink(copyPathFor(dataFile).c_str());
}
