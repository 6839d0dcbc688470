// The .vcd readers on arbitrary bytes: the file check of vellicor-tool, and the open of the
// program (identifier, then the document's read on one stream). Beyond "no crash, no leak",
// a file that was read must save to bytes that read back cleanly (but for the entry values no
// sheet makes, which the save keeps as they were) and save again unchanged,
// each sheet must save exactly the record that the file check rebuilt for it, and both must
// keep the same extension record.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "VellicorTool.h"
#include "format/DataFile.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"

namespace {

// The program's document, made once.
SheetBook& book() {
    static SheetBook* instance = [] {
        auto* made = new SheetBook();
        made->setDiagnostics(diagnostics());
        made->create();
        return made;
    }();
    return *instance;
}

std::string recordOf(const DataFile& file, DataFile::Kind kind) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    DataFile::recordOf(kind, diagnostics()).write(out, file.entryPointers(kind), "");
    return out.str();
}

// The problems a rebuilt file reports again because it keeps what they are about: entry values
// that no sheet makes (an amount that is no number, a date of month 13), and an extension record
// of another version or a section cut short, kept byte for byte (at other offsets, which
// are left out).
std::vector<std::string> keptProblems(const DataFile& file) {
    std::vector<std::string> kept;
    for (const std::string& problem : file.getProblems()) {
        if (problem.find(" has an amount that is not a number") != std::string::npos ||
            problem.find(" has an infinite amount") != std::string::npos ||
            problem.find(", which no calendar has") != std::string::npos) {
            kept.push_back(problem);
        } else if (problem.starts_with("extension record ") &&
                   (problem.ends_with("kept as it is") || problem.ends_with("kept as they are"))) {
            std::string shape;
            for (const char c : problem) {
                const bool digit = c >= '0' && c <= '9';
                if (!digit) {
                    shape += c;
                } else if (shape.empty() || shape.back() != '#') {
                    shape += '#';
                }
            }
            kept.push_back(shape);
        }
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    diagnostics().str(std::string());

    DataFile file;
    file.setDiagnostics(diagnostics());
    const int16_t isDataFile = file.load(bytes);
    if (isDataFile) {
        std::string rebuilt;
        if (file.build(rebuilt)) {
            DataFile again;
            again.setDiagnostics(diagnostics());
            FUZZ_EXPECT(again.load(rebuilt) == 1);
            FUZZ_EXPECT(keptProblems(again) == keptProblems(file) &&
                        keptProblems(again).size() == again.getProblems().size());
            std::string twice;
            FUZZ_EXPECT(again.build(twice) == 1);
            FUZZ_EXPECT(twice == rebuilt);
        }
    }

    // The program's open: one stream, each sheet searching from the start on its own.
    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    const int16_t identified = DataFile::checkIdentifier(in);
    FUZZ_EXPECT(identified == isDataFile);
    if (identified) {
        SheetBook& b = book();
        b.read(in);
        for (size_t i = 0; i < SheetBook::count; ++i) {
            std::ostringstream out(std::ios::out | std::ios::binary);
            b.sheetAt(i)->save(out);
            FUZZ_EXPECT(out.str() == recordOf(file, DataFile::sheetInfos[i].kind));
        }
        // The document keeps the extension record the file check read, byte for byte.
        std::ostringstream kept(std::ios::out | std::ios::binary),
            checked(std::ios::out | std::ios::binary);
        b.extensions().write(kept);
        file.extensions().write(checked);
        FUZZ_EXPECT(kept.str() == checked.str());
    }

    // vellicor-tool check on the bytes as a file.
    const std::string& path = scratchPath(".vcd");
    writeScratch(path, bytes);
    std::ostringstream out, err;
    VellicorTool tool(out, err);
    const int status = tool.run({"check", path});
    FUZZ_EXPECT(status == (isDataFile && file.getProblems().empty() ? 0 : 1));
    return 0;
}
