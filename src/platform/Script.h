#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line of an input script.
struct ScriptCommand {
    enum class Kind { Type, Key, Move, Press, Release, Click, Wheel, Wait, Screenshot };
    Kind kind = Kind::Wait;
    int line = 0;         // 1-based line number in the file
    std::u32string text;  // Type: the characters
    uint16_t key = 0;     // Key: the code
    int count = 1;        // Key: repetitions
    int x = 0, y = 0;     // Move, Press, Release, Click, Wheel
    int notches = 0;      // Wheel: towards the user positive, away negative
    uint16_t button = 1;  // Press, Release, Click: MouseDriver button bit
    uint32_t ms = 0;      // Wait
    std::string file;     // Screenshot
};

// Reads a script: one command per line; blank lines and lines starting with # are skipped.
//   type TEXT | key NAME [COUNT] | move X Y | press X Y [BUTTON] | release X Y [BUTTON]
//   click X Y [BUTTON] | wheel X Y NOTCHES | wait MS | screenshot FILE
class Script {
public:
    // Parses the whole text. On a bad line returns false with error "line N: <what is wrong>".
    bool parse(std::string_view text, std::string& error);
    // Reads and parses a file ("cannot read FILE" in error when it cannot be read).
    bool load(const std::string& path, std::string& error);

    // One line. Sets skip for a blank or comment line. False with a message (without the line
    // number) for a bad line.
    static bool parseLine(std::string_view line, ScriptCommand& command, bool& skip,
                          std::string& error);

    bool atEnd() const { return next_ >= commands_.size(); }
    // The next command, moving on (callers check atEnd first).
    const ScriptCommand& take() { return commands_[next_++]; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
};
