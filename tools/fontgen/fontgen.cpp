// fontgen: reads PC console fonts (PSF1 or PSF2, optionally gzip-compressed, with Unicode
// tables) and writes a C++ source with the glyphs of an 8x8 and an 8x16 font, each indexed by
// Unicode character and sorted, so the program needs no font file at run time.
//
//   fontgen OUT.cpp [--drawn8 GLYPHS.txt] --8 PRIMARY [FALLBACK...] --16 PRIMARY [FALLBACK...]
//
// A character missing in the first font of a size comes from the next one that has it; a taller
// glyph is cut to the rows of the size (its top rows are kept), a shorter one is padded with
// blank rows at the bottom. The glyphs drawn in GLYPHS.txt come before every font's for the
// 8x8 size: lines "U+XXXX" (anything may follow), each followed by eight rows of '#' (ink) and
// '.' (blank); blank lines and lines starting with "# " are passed over.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct PsfFont {
    int height = 0;
    int width = 0;
    std::vector<std::vector<uint8_t>> glyphs;  // one byte per row (8 pixels wide)
    std::map<char32_t, int> unicode;           // character -> glyph index
};

bool readAll(const std::string& path, std::vector<uint8_t>& out) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t buffer[65536];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
    const bool ok = n == 0;
    gzclose(file);
    return ok;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

bool loadGlyphs(PsfFont& font, const std::vector<uint8_t>& data, size_t offset, size_t count,
                size_t charSize) {
    const size_t rowBytes = (font.width + 7) / 8;
    if (font.width > 8 || rowBytes * font.height > charSize) return false;
    if (offset + count * charSize > data.size()) return false;
    for (size_t g = 0; g < count; ++g) {
        std::vector<uint8_t> rows(font.height);
        for (int r = 0; r < font.height; ++r) rows[r] = data[offset + g * charSize + r * rowBytes];
        font.glyphs.push_back(std::move(rows));
    }
    return true;
}

bool parsePsf1(const std::vector<uint8_t>& d, PsfFont& font, std::string& error) {
    const int mode = d[2];
    const size_t count = (mode & 1) ? 512 : 256;
    font.height = d[3];
    font.width = 8;
    if (!loadGlyphs(font, d, 4, count, font.height)) {
        error = "truncated PSF1 glyphs";
        return false;
    }
    if (!(mode & 2)) {
        error = "PSF1 font without a Unicode table";
        return false;
    }
    size_t at = 4 + count * font.height;
    for (size_t g = 0; g < count; ++g) {
        bool sequence = false;
        for (;;) {
            if (at + 1 >= d.size()) {
                error = "truncated PSF1 Unicode table";
                return false;
            }
            const uint16_t u = d[at] | (d[at + 1] << 8);
            at += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) sequence = true;
            // Combining sequences are not single characters; only the plain entries count.
            if (!sequence) font.unicode.emplace(u, static_cast<int>(g));
        }
    }
    return true;
}

bool parsePsf2(const std::vector<uint8_t>& d, PsfFont& font, std::string& error) {
    if (d.size() < 32) {
        error = "truncated PSF2 header";
        return false;
    }
    const uint32_t headerSize = le32(d, 8), flags = le32(d, 12), count = le32(d, 16),
                   charSize = le32(d, 20);
    font.height = static_cast<int>(le32(d, 24));
    font.width = static_cast<int>(le32(d, 28));
    if (!loadGlyphs(font, d, headerSize, count, charSize)) {
        error = "unsupported or truncated PSF2 glyphs";
        return false;
    }
    if (!(flags & 1)) {
        error = "PSF2 font without a Unicode table";
        return false;
    }
    size_t at = headerSize + static_cast<size_t>(count) * charSize;
    for (uint32_t g = 0; g < count && at < d.size(); ++g) {
        bool sequence = false;
        while (at < d.size() && d[at] != 0xFF) {
            if (d[at] == 0xFE) {
                sequence = true;
                ++at;
                continue;
            }
            // One UTF-8 character.
            const uint8_t b = d[at];
            int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            char32_t cp = extra == 3 ? b & 7 : extra == 2 ? b & 15 : extra == 1 ? b & 31 : b;
            ++at;
            for (; extra > 0 && at < d.size(); --extra, ++at) cp = (cp << 6) | (d[at] & 0x3F);
            if (!sequence) font.unicode.emplace(cp, static_cast<int>(g));
        }
        ++at;
    }
    return true;
}

bool loadFont(const std::string& path, PsfFont& font, std::string& error) {
    std::vector<uint8_t> data;
    if (!readAll(path, data)) {
        error = "cannot read";
        return false;
    }
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) return parsePsf1(data, font, error);
    if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
        data[3] == 0x86)
        return parsePsf2(data, font, error);
    error = "not a PSF font";
    return false;
}

// Reads hand-drawn glyphs of `rows` rows into `out`; false (with a message) for a file that
// cannot be read or a glyph that is not drawn as described above.
bool readDrawn(const std::string& path, int rows, std::map<char32_t, std::vector<uint8_t>>& out) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "fontgen: " << path << ": cannot read\n";
        return false;
    }
    std::string line;
    int number = 0;
    auto fail = [&](const char* what) {
        std::cerr << "fontgen: " << path << ":" << number << ": " << what << "\n";
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line.rfind("# ", 0) == 0) continue;
        if (line.rfind("U+", 0) != 0) return fail("a glyph starts with U+XXXX");
        char* end = nullptr;
        const unsigned long code = std::strtoul(line.c_str() + 2, &end, 16);
        if (end == line.c_str() + 2 || code == 0 || code > 0x10FFFF)
            return fail("no character after U+");
        std::vector<uint8_t> glyph;
        for (int r = 0; r < rows; ++r) {
            ++number;
            if (!std::getline(in, line) || line.size() != 8 ||
                line.find_first_not_of("#.") != std::string::npos)
                return fail("a glyph row is eight characters of '#' and '.'");
            uint8_t bits = 0;
            for (int k = 0; k < 8; ++k)
                if (line[static_cast<size_t>(k)] == '#')
                    bits = static_cast<uint8_t>(bits | (0x80 >> k));
            glyph.push_back(bits);
        }
        if (!out.emplace(static_cast<char32_t>(code), std::move(glyph)).second)
            return fail("the character is drawn twice");
    }
    return true;
}

// Merges fonts of one size: the first font that has a character gives its glyph.
bool mergeFonts(const std::vector<std::string>& paths, int rows,
                std::map<char32_t, std::vector<uint8_t>>& out) {
    for (const std::string& path : paths) {
        PsfFont font;
        std::string error;
        if (!loadFont(path, font, error)) {
            std::cerr << "fontgen: " << path << ": " << error << "\n";
            return false;
        }
        for (const auto& [ch, index] : font.unicode) {
            if (out.count(ch)) continue;
            std::vector<uint8_t> glyph(rows, 0);
            for (int r = 0; r < rows && r < font.height; ++r) glyph[r] = font.glyphs[index][r];
            out.emplace(ch, std::move(glyph));
        }
    }
    return true;
}

void writeTable(std::ostream& out, const char* name, int rows,
                const std::map<char32_t, std::vector<uint8_t>>& glyphs) {
    out << "const FontGlyph" << rows << " " << name << "[] = {\n";
    char buffer[32];
    for (const auto& [ch, glyph] : glyphs) {
        std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(ch));
        out << "    {" << buffer << ", {";
        for (int r = 0; r < rows; ++r) {
            std::snprintf(buffer, sizeof buffer, "0x%02X", glyph[r]);
            out << (r ? "," : "") << buffer;
        }
        out << "}},\n";
    }
    out << "};\nconst size_t " << name << "Count = " << glyphs.size() << ";\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: fontgen OUT.cpp [--drawn8 GLYPHS.txt] --8 FONT... --16 FONT...\n";
        return 2;
    }
    std::vector<std::string> fonts8, fonts16;
    std::string drawn8;
    std::vector<std::string>* current = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--drawn8" && i + 1 < argc) {
            drawn8 = argv[++i];
        } else if (arg == "--8") {
            current = &fonts8;
        } else if (arg == "--16") {
            current = &fonts16;
        } else if (current) {
            current->push_back(arg);
        } else {
            std::cerr << "fontgen: font " << arg << " given before --8 or --16\n";
            return 2;
        }
    }
    if (fonts8.empty() || fonts16.empty()) {
        std::cerr << "fontgen: both sizes need at least one font\n";
        return 2;
    }
    std::map<char32_t, std::vector<uint8_t>> glyphs8, glyphs16;
    if (!drawn8.empty() && !readDrawn(drawn8, 8, glyphs8)) return 1;
    if (!mergeFonts(fonts8, 8, glyphs8) || !mergeFonts(fonts16, 16, glyphs16)) return 1;

    const std::string outPath = argv[1];
    const std::string tempPath = outPath + ".tmp";
    {
        std::ofstream out(tempPath);
        out << "// Generated by fontgen from the console fonts:\n";
        if (!drawn8.empty()) out << "//   8x8, drawn: " << drawn8 << "\n";
        for (const auto& f : fonts8) out << "//   8x8: " << f << "\n";
        for (const auto& f : fonts16) out << "//   8x16: " << f << "\n";
        out << "#include \"platform/FontData.h\"\n\n";
        writeTable(out, "kFont8x8", 8, glyphs8);
        writeTable(out, "kFont8x16", 16, glyphs16);
        if (!out.flush()) {
            std::cerr << "fontgen: cannot write " << tempPath << "\n";
            return 1;
        }
    }
    if (std::rename(tempPath.c_str(), outPath.c_str()) != 0) {
        std::cerr << "fontgen: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}
