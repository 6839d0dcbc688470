#include "sheets/DocumentJournal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "format/ByteStream.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"

namespace {

std::string entryBytes(const Entry& entry) {
    std::ostringstream out;
    entry.write(out);
    return out.str();
}

}  // namespace

DocumentJournal::DocumentJournal(SheetBook& documentBook) : book(documentBook) {}

DocumentJournal::~DocumentJournal() {
    watch(false);
}

std::string DocumentJournal::copyPathFor(const std::string& dataFile) {
    return RecoveryJournal::pathFor(dataFile) + "~";
}

void DocumentJournal::failed(int err) {
    error = err;
    watch(false);
}

void DocumentJournal::watch(bool on) {
    watching = on;
    for (size_t i = 0; i < SheetBook::count; ++i) {
        NavigateSheet* sheet = book.sheetAt(i);
        if (!sheet) continue;
        if (on) {
            sheet->setObserver(this);
        } else if (sheet->getObserver() == this) {
            sheet->setObserver(nullptr);
        }
    }
}

void DocumentJournal::begin(const std::string& dataFile) {
    end(false);
    journalPath = RecoveryJournal::pathFor(dataFile);
    identity = RecoveryJournal::identityOf(dataFile);
    error = 0;
    watch(true);
}

void DocumentJournal::end(bool removeFile) {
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

int DocumentJournal::sync() {
    if (!journal.isOpen()) return 0;
    const int err = journal.sync();
    if (err != 0) failed(err);
    return err;
}

void DocumentJournal::record(Change change, const NavigateSheet& sheet, int32_t index,
                             const std::string& bytes) {
    if (!watching) return;
    int err = journal.isOpen() ? 0 : journal.start(journalPath, identity);
    if (err == 0) {
        err = journal.append(change, static_cast<uint16_t>(sheet.getSheetId()), index, bytes);
    }
    if (err != 0) failed(err);
}

void DocumentJournal::entryStored(NavigateSheet& sheet, int32_t index, const Entry* previous) {
    const Entry* entry = sheet.entryAt(static_cast<int16_t>(index));
    if (!entry) return;
    record(previous ? Stored : Appended, sheet, index, entryBytes(*entry));
}

void DocumentJournal::entryRemoved(NavigateSheet& sheet, int32_t index, const Entry&) {
    record(Removed, sheet, index, std::string());
}

void DocumentJournal::entriesSorted(NavigateSheet& sheet, int16_t trackedIndex) {
    record(Sorted, sheet, trackedIndex, std::string());
}

DocumentJournal::Offer DocumentJournal::find(const std::string& dataFile) {
    Offer offer;
    offer.path = RecoveryJournal::pathFor(dataFile);
    const RecoveryJournal::Contents contents = RecoveryJournal::read(offer.path);
    if (!contents.found || contents.records.empty()) return offer;
    offer.found = true;
    // A sort is part of the change that caused it.
    for (const RecoveryJournal::Record& change : contents.records) {
        if (change.kind != Sorted) ++offer.changes;
    }
    offer.from = contents.records.front().time;
    offer.to = contents.records.back().time;
    offer.belongs = contents.identity == RecoveryJournal::identityOf(dataFile);
    return offer;
}

bool DocumentJournal::apply(const RecoveryJournal::Record& change) {
    NavigateSheet* sheet = nullptr;
    for (size_t i = 0; i < SheetBook::count && !sheet; ++i) {
        NavigateSheet* candidate = book.sheetAt(i);
        if (candidate && candidate->getSheetId() == change.sheet) sheet = candidate;
    }
    if (!sheet) return false;
    switch (change.kind) {
        case Stored:
        case Appended: {
            std::unique_ptr<Entry> entry = sheet->makeEntry();
            if (!entry) return false;
            ByteStream in(change.bytes);
            if (entry->read(in) != 1) return false;
            return sheet->replayStore(change.index, change.kind == Appended, std::move(entry));
        }
        case Removed:
            return sheet->replayRemove(change.index);
        case Sorted:
            return sheet->replaySort(static_cast<int16_t>(change.index));
        default:
            return false;
    }
}

int DocumentJournal::restore(const std::string& dataFile) {
    const std::string path = RecoveryJournal::pathFor(dataFile);
    const RecoveryJournal::Contents contents = RecoveryJournal::read(path);
    const RecoveryJournal::Identity now = RecoveryJournal::identityOf(dataFile);
    if (!contents.found || contents.identity != now) return -1;
    end(false);
    for (const RecoveryJournal::Record& change : contents.records) {
        if (!apply(change)) return -1;
    }
    // The same changes go into a fresh journal under a temporary name, which then replaces the
    // old one: at every moment one complete journal of them is on disk.
    const std::string fresh = path + ".new";
    journalPath = path;
    identity = now;
    error = journal.start(fresh, identity);
    for (const RecoveryJournal::Record& change : contents.records) {
        if (error != 0) break;
        error = journal.append(change.kind, change.sheet, change.index, change.bytes, change.time);
    }
    if (error == 0) error = journal.sync();
    if (error == 0) error = journal.moveTo(path);
    if (error != 0) {
        journal.remove();
        return static_cast<int>(contents.records.size());
    }
    watch(true);
    return static_cast<int>(contents.records.size());
}

void DocumentJournal::keepAsCopy(const std::string& dataFile) {
    const std::string path = RecoveryJournal::pathFor(dataFile);
    std::rename(path.c_str(), copyPathFor(dataFile).c_str());
}

void DocumentJournal::removeCopy(const std::string& dataFile) {
    ::unlink(copyPathFor(dataFile).c_str());
}
