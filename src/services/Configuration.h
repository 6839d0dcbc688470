#pragma once

#include <cstdint>

#include "foundation/String.h"

// The settings file "Vellic.cfg": held as one text, read and written in one piece; only the
// "Display" section is interpreted here.
class Configuration {
public:
    Configuration();
    // For a settings file of another name (the program always uses "Vellic.cfg").
    explicit Configuration(const char* fileName);
    ~Configuration();
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    // Result 0, or -1 when the file was found at construction but cannot be opened now.
    int16_t read();
    String getContent() const;
    void setContent(const String& text);
    // Writes the content exactly. Result 0, or -1 when the file cannot be opened or written.
    int16_t write();
    // Fills the outputs from the "Display" section; an absent value leaves its output alone.
    void getDisplay(String& driver, String& path, String& screen, int16_t& colors) const;

    // The line "Tips at start = yes;" or "= no;" of its own, which says whether a tip is
    // shown when the program starts: 1 yes, 0 no ("no", "off" or "0"), -1 without such a line.
    int16_t getTipsAtStart() const;
    // Sets the line's value where it stands, or appends the line; the rest stays as it is.
    void setTipsAtStart(bool on);

    int16_t isFileFound() const { return fileFound; }
    const String& getFileName() const { return fileName; }

private:
    int16_t fileFound = 0;
    String fileName;
    String content;
};
