#include "sheets/SheetBook.h"

#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "format/ByteStream.h"
#include "foundation/CodePage.h"
#include "sheets/BankAccount.h"
#include "sheets/Cashbook.h"
#include "sheets/CreditCard.h"
#include "sheets/DueDate.h"

namespace {

// A sheet, or null when there was no memory for it (its parts may allocate through the
// standard library, which throws).
template <class Sheet>
std::unique_ptr<NavigateSheet> makeSheet() {
    try {
        return std::unique_ptr<NavigateSheet>(new (std::nothrow) Sheet());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Every kind of the file's table has exactly one maker.
constexpr bool coversEveryKind(const std::array<SheetBook::SheetMaker, SheetKinds::count>& list) {
    for (const SheetKindInfo& info : SheetKinds::table) {
        int found = 0;
        for (const SheetBook::SheetMaker& maker : list) {
            if (maker.kind == info.kind) ++found;
        }
        if (found != 1) return false;
    }
    return true;
}

constexpr std::array<SheetBook::SheetMaker, SheetKinds::count> kMakers{{
    {SheetKind::Bank, makeSheet<BankAccount>,
     "Vellicor::Vellicor() : Insufficient memory for class BankAccount!"},
    {SheetKind::Cash, makeSheet<Cashbook>,
     "Vellicor::Vellicor() : Insufficient memory for class Cashbook!"},
    {SheetKind::Card, makeSheet<CreditCard>,
     "Vellicor::Vellicor() : Insufficient memory for class Credit Card!"},
    {SheetKind::Due, makeSheet<DueDate>,
     "Vellicor::Vellicor() : Insufficient memory for class DueDate!"},
}};
static_assert(coversEveryKind(kMakers), "every sheet kind needs exactly one row in the makers");

// The bytes of the whole file a stream reads; `store` keeps them when the stream does not lie
// over bytes in memory.
std::string_view fileBytesOf(std::istream& in, std::string& store) {
    std::string_view bytes;
    if (ByteStream::bytesOf(in, bytes)) return bytes;
    in.clear();
    in.seekg(0);
    store.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.clear();
    return store;
}

}  // namespace

const std::array<SheetBook::SheetMaker, SheetKinds::count> SheetBook::makers = kMakers;

SheetBook::SheetBook() : diagnostics(&std::cerr) {}

SheetBook::~SheetBook() = default;

int16_t SheetBook::create() {
    destroy();
    extensionRecord.clear();
    // A new document's texts are typed in the screen's page.
    textPage = 0;
    for (const SheetMaker& maker : makers) {
        std::unique_ptr<NavigateSheet> made = maker.make();
        if (!made) {
            *diagnostics << maker.insufficientMemory << std::endl;
            return 1;
        }
        made->setDiagnostics(*diagnostics);
        sheets[SheetKinds::indexOf(maker.kind)] = std::move(made);
    }
    undoHistory.watch();
    return 0;
}

void SheetBook::setDiagnostics(std::ostream& stream) {
    diagnostics = &stream;
    for (auto& s : sheets) {
        if (s) s->setDiagnostics(stream);
    }
}

void SheetBook::destroy() {
    refused = nullptr;
    undoHistory.unwatch();
    undoHistory.clear();
    for (auto& s : sheets) s.reset();
}

bool SheetBook::complete() const {
    for (const auto& s : sheets) {
        if (!s) return false;
    }
    return true;
}

BankAccount* SheetBook::bankAccount() const {
    return static_cast<BankAccount*>(sheet(SheetKind::Bank));
}

Cashbook* SheetBook::cashbook() const {
    return static_cast<Cashbook*>(sheet(SheetKind::Cash));
}

CreditCard* SheetBook::creditCard() const {
    return static_cast<CreditCard*>(sheet(SheetKind::Card));
}

DueDate* SheetBook::dueDate() const {
    return static_cast<DueDate*>(sheet(SheetKind::Due));
}

void SheetBook::read(std::istream& in) {
    for (auto& s : sheets) {
        if (!s) continue;
        in.clear();
        // Memory running out in one sheet's read leaves that sheet short and the next ones
        // still read; what was not read is told by the sheet's report.
        try {
            s->read(in);
        } catch (const std::bad_alloc&) {
            s->noteReadShortOfMemory();
        }
    }
    std::vector<std::string> problems;
    try {
        std::string store;
        extensionRecord.read(fileBytesOf(in, store), &problems);
    } catch (const std::bad_alloc&) {
        extensionRecord.clear();
        problems.assign(1, "extension record: out of memory");
    }
    for (const std::string& problem : problems) {
        *diagnostics << "SheetBook::read(): " << problem << std::endl;
    }
    for (auto& s : sheets) {
        if (!s) continue;
        s->readEntryData(extensionRecord);
        s->readExtensions(extensionRecord);
    }
    chooseTextPage();
    undoHistory.clear();
}

bool SheetBook::textsSamePerPage() const {
    for (const auto& s : sheets) {
        if (!s) continue;
        for (const auto& entry : s->getEntries()) {
            const String& text = entry->getDescription();
            if (!CodePage::samePerPage(
                    std::string_view(text.data(), static_cast<size_t>(text.length())))) {
                return false;
            }
        }
    }
    return true;
}

void SheetBook::chooseTextPage() {
    // A file that says nothing holds page 437, as files always were. Its texts stay in the
    // bytes they were read in and are shown in the screen's page; only when every text reads
    // the same in either page (plain ASCII, say) do they take the screen's page, so that
    // whatever the screen can type can be kept.
    int page = extensionRecord.recordedCodePage();
    if (page == 0) page = CodePage::kUs;
    textPage = page == CodePage::current() || textsSamePerPage() ? 0 : page;
    for (auto& s : sheets) {
        if (s) s->setTextPage(textPage);
    }
}

int SheetBook::codePage() const {
    return textPage != 0 ? textPage : CodePage::current();
}

bool SheetBook::codePageUnsaid() const {
    const int recorded = extensionRecord.recordedCodePage();
    return codePage() != (recorded != 0 ? recorded : CodePage::kUs);
}

void SheetBook::takeCodePage(int page) {
    if (!CodePage::isKnown(page)) return;
    textPage = page == CodePage::current() ? 0 : page;
    for (auto& s : sheets) {
        if (s) s->setTextPage(textPage);
    }
}

void SheetBook::recordCodePage(ExtensionRecord& record) const {
    // The record tells the page of the texts once they hold a letter that reads differently
    // in another page; until then whatever the file records (or not) is true of them.
    if (textsSamePerPage()) return;
    const int page = codePage();
    if (page == CodePage::kKamenicky) {
        record.recordCodePage(page);
    } else if (record.recordedCodePage() == CodePage::kKamenicky) {
        record.removeSection(ExtensionRecord::codePage);
    }
}

int16_t SheetBook::save(std::ostream& out) {
    int16_t all = 1;
    for (auto& s : sheets) {
        if (!s) continue;
        s->saveEntryData(extensionRecord);
        s->saveExtensions(extensionRecord);
    }
    for (auto& s : sheets) {
        if (!s || s->save(out) != 1) all = 0;
    }
    recordCodePage(extensionRecord);
    if (!extensionRecord.write(out)) {
        *diagnostics << "SheetBook::save(): Unable to save the extension record" << std::endl;
        all = 0;
    }
    return all;
}

ExtensionRecord SheetBook::extensionsAsSaved() const {
    ExtensionRecord record = extensionRecord;
    for (const auto& s : sheets) {
        if (!s) continue;
        s->saveEntryData(record);
        s->saveExtensions(record);
    }
    recordCodePage(record);
    return record;
}

int16_t SheetBook::isModified() const {
    for (const auto& s : sheets) {
        if (s && s->isModified()) return 1;
    }
    return 0;
}

void SheetBook::setModified(int16_t flag) {
    for (auto& s : sheets) {
        if (s) s->setModified(flag);
    }
}

bool SheetBook::bookPendingRows() {
    bool booked = false;
    refused = nullptr;
    for (auto& s : sheets) {
        if (!s) continue;
        const int16_t result = s->commitPendingRow();
        if (result < 0) {
            refused = s.get();
            break;
        }
        if (result == 1) booked = true;
    }
    return booked;
}
