// Helper of bench/run-benchmarks.sh:
//   vcbench-data make FILE [COUNT]   writes a data file whose four sheets hold COUNT entries
//                                    each (default 32,767: every sheet full)
//   vcbench-data open FILE           opens FILE into the program's document (its four
//                                    sheets), as the open command does, and prints the
//                                    entry count and the peak resident memory of the process
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "../BenchData.h"
#include "format/AtomicFile.h"
#include "format/DataFile.h"
#include "services/LanguageTable.h"
#include "sheets/NavigateSheet.h"
#include "sheets/SheetBook.h"

namespace {

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

int make(const std::string& path, int count) {
    if (count < 0 || count > bench::fullSheet) {
        std::cerr << "vcbench-data: COUNT must be 0 to " << bench::fullSheet << "\n";
        return 2;
    }
    const int err = AtomicFile(path).write(bench::fileBytes(bench::makeFile(count)));
    if (err != 0) {
        std::cerr << "vcbench-data: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

int open(const std::string& path) {
    const long before = peakResidentKiB();
    bench::loadLanguage();
    SheetBook book;
    // The document's diagnostics (meant for errors.log) are kept off the output.
    book.setDiagnostics(bench::discard());
    if (book.create() != 0) {
        std::cerr << "vcbench-data: no memory for the sheets\n";
        return 1;
    }
    std::string bytes;
    if (!DataFile::readFile(path, bytes)) {
        std::cerr << "vcbench-data: cannot read " << path << "\n";
        return 1;
    }
    {
        std::istringstream in(bytes, std::ios::in | std::ios::binary);
        if (DataFile::checkIdentifier(in) != 1) {
            std::cerr << "vcbench-data: " << path << " is not a data file\n";
            return 1;
        }
        book.read(in);
    }
    // The file's bytes are gone once it is read; what stays is what the sheets hold.
    bytes.clear();
    bytes.shrink_to_fit();
    int entries = 0;
    for (std::size_t i = 0; i < SheetBook::count; ++i) entries += book.sheetAt(i)->entryCount();
    std::cout << "entries " << entries << "\n"
              << "peak_rss_before_kib " << before << "\n"
              << "peak_rss_kib " << peakResidentKiB() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && (argc == 3 || argc == 4)) {
        return make(argv[2], argc == 4 ? std::atoi(argv[3]) : bench::fullSheet);
    }
    if (command == "open" && argc == 3) return open(argv[2]);
    std::cerr << "usage: vcbench-data make FILE [COUNT] | open FILE\n";
    return 2;
}
