/*
 * Gives the tests a private folder, whole-file byte access and seeded random contents for a
 * DataFile. A ScratchFolder must outlive the use of the paths it hands out, since its destructor
 * deletes the tree. In RandomSheets, fill() calls entry() for the sheet kinds in turn, and the
 * values come from one generator, so a seed and the order of calls together fix the contents.
 * bytesOf() then turns a filled DataFile into the bytes that tests compare.
 */
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DataFile.h"
#include "format/DueDateEntry.h"
#include "foundation/Date.h"
#include "support/StreamCapture.h"

// A fresh folder of the test's own under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
    // real name is known only after it returns.
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vellicor-safety-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }
    // Names of everything in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto& item : std::filesystem::directory_iterator(path)) {
            list.push_back(item.path().filename().string());
        }
        // Directory iteration has no specified order; sorting lets tests compare whole lists.
        std::sort(list.begin(), list.end());
        return list;
    }
    // Temporary files of unfinished saves (".NAME.tmpXXXXXX").
    std::vector<std::string> leftovers() const {
        std::vector<std::string> list;
        for (const std::string& name : names()) {
            // Both marks are needed: ".money.vcd.tmpAb12Cd" matches, while ".out" and "money.vcd"
            // do not.
            if (name.size() > 1 && name[0] == '.' && name.find(".tmp") != std::string::npos) {
                list.push_back(name);
            }
        }
        return list;
    }

    std::filesystem::path path;
};

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Random sheet contents: dates anywhere in the stored ranges (also past a month's end, as a
// damaged or foreign file may hold), any amount bit pattern's worth of values, descriptions
// of every byte 1..255, and the kinds' own fields.
class RandomSheets {
public:
    explicit RandomSheets(uint32_t seed) : random(seed) {}

    // Feeds Date::read a seven-byte record, low byte first, so 2003 (0x07D3) goes in as D3 07. Day
    // and month are drawn independently, which is how 31 February can occur.
    Date date() {
        Date d;
        std::ostringstream record(std::ios::binary);
        auto put16 = [&](uint16_t v) {
            record.put(static_cast<char>(v & 0xFF));
            record.put(static_cast<char>(v >> 8));
        };
        put16(static_cast<uint16_t>(pick(0, 6)));
        record.put(static_cast<char>(pick(1, 31)));
        put16(static_cast<uint16_t>(pick(1, 12)));
        put16(static_cast<uint16_t>(pick(1900, 2099)));
        std::istringstream in(record.str(), std::ios::binary);
        d.read(in);
        return d;
    }

    double amount() {
        switch (pick(0, 4)) {
            case 0:
                return 0.0;
            case 1:
                return static_cast<double>(pick(-100000, 100000)) / 100.0;
            case 2:
                return std::uniform_real_distribution<double>(-1e12, 1e12)(random);
            case 3:
                // Compares equal to 0.0 but has a different sign bit, so only a comparison of
                // bytes notices its loss.
                return -0.0;
            default:
                return static_cast<double>(pick(-5, 5)) * 1e-7;
        }
    }

    std::string description() {
        std::string text;
        // About one text in four may reach 600 bytes; the others stop at 40.
        const int length = pick(0, 3) == 0 ? pick(0, 600) : pick(0, 40);
        for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(pick(1, 255)));
        return text;
    }

    void fill(DataFile& file, int most) {
        for (const auto& info : DataFile::sheetInfos) {
            auto& entries = file.sheet(info.kind).entries;
            const int count = pick(0, most);
            for (int i = 0; i < count; ++i) entries.push_back(entry(info.kind));
        }
    }

    // The casts are unchecked and rely on makeEntry returning the class that belongs to the kind.
    // Reordering the draws changes what every seed produces.
    std::unique_ptr<Entry> entry(DataFile::Kind kind) {
        std::unique_ptr<Entry> e = DataFile::makeEntry(kind);
        e->setDate(date());
        e->setAmount(amount());
        e->setDescription(description().c_str());
        if (kind == DataFile::Kind::Bank) {
            static_cast<BankEntry&>(*e).setNumber(static_cast<int16_t>(pick(-32768, 32767)));
        } else if (kind == DataFile::Kind::Due) {
            static_cast<DueDateEntry&>(*e).setDueDate(date());
        } else {
            static_cast<CashEntry&>(*e).setCode(static_cast<uint8_t>(pick(0, 255)));
        }
        return e;
    }

    // Both ends are included, and low must not exceed high.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

private:
    std::mt19937 random;
};

// The bytes a data file holds when built from these contents.
inline std::string bytesOf(const DataFile& file) {
    std::string bytes;
    if (!file.build(bytes)) std::abort();
    return bytes;
}
