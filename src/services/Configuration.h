#pragma once

#include <cstdint>

#include "format/AtomicFile.h"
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
    // Writes the content exactly, replacing the file in one step (the old file stays whole when
    // the write fails). Result 0, or -1 when the file cannot be written.
    int16_t write();
    // Why the last write failed: its errno (0 after a success) and the step of the replace that
    // failed (Open also when the name is no plain file, which is never replaced).
    int getWriteError() const { return writeError; }
    AtomicFile::Step getWriteStep() const { return writeStep; }
    // Fills the outputs from the "Display" section; an absent value leaves its output alone.
    void getDisplay(String& driver, String& path, String& screen, int16_t& colors) const;

    // The line "Tips at start = yes;" or "= no;" of its own, which says whether a tip is
    // shown when the program starts: 1 yes, 0 no ("no", "off" or "0"), -1 without such a line.
    int16_t getTipsAtStart() const;
    // Sets the line's value where it stands, or appends the line; the rest stays as it is.
    void setTipsAtStart(bool on);

    // The line "Reminder days = 7;" of its own: how many days ahead the due dates are listed
    // at start and when a file is opened (0 only the overdue and today's). A missing line or a
    // value that is no whole number from 0 to 9999 gives the default.
    static constexpr int16_t defaultReminderDays = 7;
    int16_t getReminderDays() const;

    // A value of the "Personal Information" block: the text after "=" on the line of `key`
    // ("First Name", "Phone Number", ...) up to the ";" that ends the line, blanks at either end
    // left out. "" when the block or the line is missing.
    String getPersonal(const char* key) const;
    // Sets that value where its line stands, adds the line "\tKEY = VALUE;" at the end of the
    // block, or the block before the rest of the text; every other line stays as it is.
    // Result 0, or -1 when the value holds a line break or the text would grow too long.
    int16_t setPersonal(const char* key, const String& value);
    // 1 when `value` holds what would change the file's other settings or the block itself: a
    // brace, a line break, the name of the display block or a language word.
    static int16_t isReservedValue(const String& value);

    int16_t isFileFound() const { return fileFound; }
    // 0 when the file that read found is more than a String holds (32,766 bytes or more, or
    // a zero byte in it): the content is then only its first part, and writing it would cut
    // the file short. 1 otherwise (also before a read and without a file).
    int16_t isHeldWhole() const { return heldWhole; }
    const String& getFileName() const { return fileName; }

private:
    int16_t fileFound = 0;
    int16_t heldWhole = 1;
    int writeError = 0;
    AtomicFile::Step writeStep = AtomicFile::Step::Open;
    String fileName;
    String content;
};
