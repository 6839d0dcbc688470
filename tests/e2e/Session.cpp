/*
 * Runs the program under test and its command-line tool as child processes in a temporary folder,
 * and hands their exit status, output, files and screenshots to the tests. Runs, imports and
 * exports all end in runProgram, which builds the child's environment, sends its streams to files
 * and waits for it. The folder is the shared state: a later run finds what an earlier one left,
 * apart from the journals that runArgs and importCsv delete first unless they are kept. The step
 * helpers only build script text, which takes effect once it is passed to run.
 */
#include "Session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

// Outside the picture the result is 0xFFFFFFFF, which no pixel can equal because colours use only
// 24 bits. In a picture 640 wide, (2, 1) starts at byte (640 + 2) * 3 = 1926.
uint32_t Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 |
           rgb[i + 2];
}

// x1 and y1 are exclusive. A pixel that only one of the pictures has counts as different, one
// outside both as equal.
int Picture::differences(const Picture& other, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(x, y) != other.at(x, y)) ++n;
    return n;
}

int Picture::count(uint32_t colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(x, y) == colour) ++n;
    return n;
}

Session::Session() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vellicor-e2e-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy. If it
    // fails, folder stays empty and the destructor removes nothing.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) folder = buffer.data();
    env["VELLICOR_DATA_DIR"] = dataDir();
    // The empty value keeps a limit set in the caller's environment from reaching the child.
    env["VELLICOR_HEAP_LIMIT"] = "";
    // The stand-in printer and shell of a test are found first.
    const char* path = std::getenv("PATH");
    env["PATH"] = folder + ":" + (path ? path : "/usr/bin:/bin");
}

Session::~Session() {
    // Setting the variable to any value, even an empty one, keeps the folder for inspection. The
    // error_code overload reports a failed removal without throwing out of the destructor.
    if (!folder.empty() && !std::getenv("VELLICOR_E2E_KEEP")) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
}

void Session::write(const std::string& name, const std::string& content) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << content;
}

// A file that cannot be opened reads as an empty string; use exists to tell it from an empty file.
std::string Session::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Session::exists(const std::string& name) const {
    struct stat st {};
    return ::stat(path(name).c_str(), &st) == 0;
}

void Session::makeExecutable(const std::string& name) const {
    ::chmod(path(name).c_str(), 0755);
}

Session::Result Session::run(const std::string& script) {
    write("session.txt", script);
    return runArgs({"--headless", "--script", "session.txt"});
}

std::vector<std::string> Session::journals() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 1 && name[0] == '.' && name.find(".journal") != std::string::npos)
            found.push_back(name);
    }
    // Directory order is unspecified, so sorting gives callers a stable list.
    std::sort(found.begin(), found.end());
    return found;
}

void Session::dropJournals() const {
    if (keepingJournals) return;
    for (const std::string& name : journals()) std::filesystem::remove(path(name));
}

Session::Result Session::runArgs(const std::vector<std::string>& args) {
    dropJournals();
    std::vector<std::string> argv{program()};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv);
}

Session::Result Session::runWithShell(const std::string& script, const std::string& shell) {
    write("session.txt", script);
    write("myshell", shell);
    makeExecutable("myshell");
    setEnv("SHELL", "/bin/sh");  // script(1) runs its command with $SHELL
    // SHELL is set twice: script(1) starts the command through /bin/sh, then env gives the program
    // ./myshell. With -e, script returns the command's exit status; the typescript goes to
    // /dev/null.
    return runProgram({"/usr/bin/script", "-qec",
                       "env SHELL=./myshell " + program() + " --headless --script session.txt",
                       "/dev/null"});
}

Session::Result Session::runProgram(const std::vector<std::string>& argv) {
    Result result;
    const std::string outName = path(".stdout"), errName = path(".stderr");
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        // Variables named in env are left out here even when their value is empty. The next loop
        // adds back only those with a value, so no name appears twice.
        if (env.count(key) == 0) envStrings.push_back(entry);
    }
    for (const auto& [key, value] : env)
        if (!value.empty()) envStrings.push_back(key + "=" + value);
    // The pointers refer into envStrings and argCopy, so both must be complete before they are
    // taken; a growing vector would move its strings. execve needs the closing null in each array.
    std::vector<char*> envp, args;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Relative names such as session.txt resolve in the folder. _exit leaves the stdio buffers
        // copied from the test process unflushed, so its output is not printed twice.
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int in = open("/dev/null", O_RDONLY);
        // Output goes to files, not pipes, so the parent can simply wait however much is written.
        // O_TRUNC clears the previous run's output.
        const int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The alarm outlives execve: the program is ended by SIGALRM if it does not finish.
        if (timeoutSeconds > 0) alarm(timeoutSeconds);
        // execve does not search PATH, so args[0] has to be a path. 127 is reached only if it
        // fails.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A run ended by SIGALRM (14) gives 128 + 14 = 142.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = read(".stdout");
    result.err = read(".stderr");
    return result;
}

void Session::importCsv(const std::string& file, const std::string& sheet, const std::string& csv) {
    write("import.csv", csv);
    // The tool does not write a file whose journal holds changes.
    dropJournals();
    const Result r = runProgram({tool(), "import", "import.csv", "--into", file, "--sheet", sheet});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

void Session::importCash(const std::string& file, const std::string& rows) {
    importCsv(file, "cash", "date,code,income,expense,text\n" + rows);
}

int Session::dataFileCount() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".vcd") ++n;
    return n;
}

std::vector<std::string> Session::exportRows(const std::string& file, const std::string& sheet) {
    std::vector<std::string> rows;
    const Result r = runProgram(
        {tool(), "export", file, "--format", "csv", "--sheet", sheet, "-o", ".export.csv"});
    // A failed export becomes a single row holding the message, so a comparison of rows shows the
    // reason.
    if (r.status != 0) return {"export failed: " + r.out + r.err};
    std::istringstream in(read(".export.csv"));
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> Session::logLines() const {
    std::vector<std::string> lines;
    std::istringstream in(read("errors.log"));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool Session::logHas(const std::string& text) const {
    return read("errors.log").find(text) != std::string::npos;
}

Picture Session::picture(const std::string& name) const {
    Picture p;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path(name).c_str())) return p;
    // The format must be set before PNG_IMAGE_SIZE, which depends on it. RGB gives the three bytes
    // per pixel that Picture::at expects.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return p;
    }
    // Size is set only after decoding succeeds, so loaded() is false for a missing or broken file.
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb = std::move(pixels);
    return p;
}

namespace steps {

std::string cashRow(const std::string& date, const std::string& code, const std::string& income,
                    const std::string& expense, const std::string& text) {
    std::string s;
    // An empty value types nothing, but its Tab is still sent, so later values stay in their
    // columns.
    auto cell = [&s](const std::string& value) {
        if (!value.empty()) s += "type " + value + "\n";
    };
    cell(date);
    s += "key Tab\n";
    cell(code);
    s += "key Tab\n";
    cell(income);
    s += "key Tab\n";
    cell(expense);
    s += "key Tab\n";
    cell(text);
    s += "key Enter\n";
    return s;
}

std::string menuClick(int titleX, int itemX, int itemY) {
    const std::string at = std::to_string(itemX) + " " + std::to_string(itemY) + "\n";
    return "click " + std::to_string(titleX) + " 12\nmove " + at + "click " + at;
}

std::string fileName(const std::string& name) {
    return "type " + name + "\nkey Enter\n";
}

std::string row(const std::vector<std::string>& cells, const std::string& end) {
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) s += "key Tab\n";
        if (!cells[i].empty()) s += "type " + cells[i] + "\n";
    }
    return s + end;
}

}  // namespace steps

std::vector<std::string> bankTextsMarkedAfter(Session& s, const std::string& moves) {
    std::string csv = "date,number,text,withdrawal,deposit\n";
    for (int i = 1; i <= 30; ++i) {
        // Months of 28 days keep every date valid and ascending: entry 28 is 2003-01-28, entry 29
        // is 2003-02-01.
        const int month = (i - 1) / 28 + 1, day = (i - 1) % 28 + 1;
        csv += "2003-0" + std::to_string(month) + "-" + (day < 10 ? "0" : "") +
               std::to_string(day) + "," + std::to_string(i) + ",E" + std::to_string(i) + ",," +
               std::to_string(i) + "\n";
    }
    s.importCsv("home.vcd", "bank", csv);
    // Without moves the cursor starts on grid row 9, below entries 22 to 30; three up is row 6,
    // entry 28. Two Tabs reach the description, and three more pass the deposit, which commits the
    // row before saving.
    const Session::Result r =
        s.run("key Ctrl+O\n" + steps::fileName("home") + "key F6\n" + moves +
              "key Up 3\nkey Tab 2\nkey 0x5500\ntype X\nkey Tab 3\nkey Ctrl+S\nkey Ctrl+Q\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = s.exportRows("home.vcd", "bank");
    EXPECT_EQ(rows.size(), 30u);
    std::vector<std::string> marked;
    for (const std::string& line : rows) {
        // date,number,text,withdrawal,deposit
        const size_t textAt = line.find(',', line.find(',') + 1) + 1;
        // In "2003-01-28,28,E28X,,28" the text starts at 14 and the next comma is at 18, giving
        // "E28X".
        const std::string text = line.substr(textAt, line.find(',', textAt) - textAt);
        if (!text.empty() && text.back() == 'X') marked.push_back(text);
    }
    return marked;
}
