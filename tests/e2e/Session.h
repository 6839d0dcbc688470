#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A screenshot the program wrote, as RGB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool loaded() const { return width > 0; }
    // 0xRRGGBB of a pixel.
    uint32_t at(int x, int y) const;
    // Number of pixels in the rectangle that differ from `other`.
    int differences(const Picture& other, int x0, int y0, int x1, int y1) const;
    int differences(const Picture& other) const { return differences(other, 0, 0, width, height); }
    // Pixels of colour `rgb` in the rectangle.
    int count(uint32_t colour, int x0, int y0, int x1, int y1) const;
};

// One run of the program in a temporary folder of its own.
class Session {
public:
    struct Result {
        int status = -1;  // exit status, or 128 + signal
        std::string out;  // standard output
        std::string err;  // what reached the terminal's error stream
    };

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& dir() const { return folder; }
    std::string path(const std::string& name) const { return folder + "/" + name; }

    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    void makeExecutable(const std::string& name) const;

    // Environment for the next runs; an empty value removes the variable.
    void setEnv(const std::string& name, const std::string& value) { env[name] = value; }

    // A run still going after this many seconds is killed (its status is then 128 + SIGALRM),
    // so a program that hangs fails its test instead of stopping the whole suite.
    void setTimeout(unsigned seconds) { timeoutSeconds = seconds; }

    // A headless run whose script ends leaves the recovery journal of what it booked, which the
    // next run would offer back (and which vellicor-tool does not write the file beside).
    // Sessions drop it before each run and import unless they test it.
    void keepJournals(bool keep) { keepingJournals = keep; }
    // The recovery journals in the folder (".NAME.journal", ".unnamed.journal" and their
    // copies set aside).
    std::vector<std::string> journals() const;

    // Runs the program with the script (headless unless other arguments are given).
    Result run(const std::string& script);
    Result runArgs(const std::vector<std::string>& args);
    // Any program in the folder.
    Result runProgram(const std::vector<std::string>& argv);
    // Runs the program on `script` with a terminal (script(1)), so that the command shell (F4)
    // runs `shell`, a program of the test (a second process that meets the open file, say).
    Result runWithShell(const std::string& script, const std::string& shell);

    // vellicor-tool import of `csv` (with its header row) into `file`; a failed import fails
    // the test.
    void importCsv(const std::string& file, const std::string& sheet, const std::string& csv);
    // The same for cashbook rows, without the header.
    void importCash(const std::string& file, const std::string& rows);
    // Number of .vcd files in the folder.
    int dataFileCount() const;

    // vellicor-tool export FILE --format csv --sheet SHEET: the rows without the header.
    std::vector<std::string> exportRows(const std::string& file, const std::string& sheet);
    std::vector<std::string> logLines() const;
    bool logHas(const std::string& text) const;
    Picture picture(const std::string& name) const;

    static std::string program() { return VELLICOR_PROGRAM; }
    static std::string tool() { return VELLICOR_TOOL_PROGRAM; }
    static std::string dataDir() { return VELLICOR_DATA; }

private:
    // Before a run or an import, unless the session keeps them.
    void dropJournals() const;

    std::string folder;
    std::map<std::string, std::string> env;
    unsigned timeoutSeconds = 300;
    bool keepingJournals = false;
};

// Script lines for the common steps.
namespace steps {
// A cashbook row: date, code, income, expense (balance is stepped over), text; Enter leaves
// the row and commits it.
std::string cashRow(const std::string& date, const std::string& code, const std::string& income,
                    const std::string& expense, const std::string& text);
// Opens the menu whose title is at x, points at the item at (x, y), as a user's hand moves
// there, and clicks it.
std::string menuClick(int titleX, int itemX, int itemY);
// Types a name into the open file dialog and presses its OK (Enter).
std::string fileName(const std::string& name);
// A row of any sheet: the cells' texts with Tab between them (an empty text types nothing),
// then `end`, which leaves the row.
std::string row(const std::vector<std::string>& cells, const std::string& end = "key Enter\n");
}  // namespace steps

// The bank account window of a file of 30 entries (entry i dated in 2003, number i, text "Ei",
// deposit i), which opens on its last page: `moves` (script lines) are played, then the cursor
// goes three rows up and an X is appended to that row's text (Shift+F2 keeps the cell's text),
// and the file is saved. The texts of the entries that end in X afterwards; a failed run or a
// file that lost or gained entries fails the test.
std::vector<std::string> bankTextsMarkedAfter(Session& s, const std::string& moves);
