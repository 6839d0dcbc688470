#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

// The options of the vellicor command:
//   vellicor [--headless] [--script FILE] [--scale N] [--fullscreen] [--version] [--help]
class CommandLine {
public:
    enum class Action { Run, Help, Version, Error };

    // Reads the arguments after the program name. On Error, `error` says what is wrong.
    static CommandLine parse(const std::vector<std::string>& args);

    static std::string usage();
    static std::string versionText();

    Action action = Action::Run;
    PlatformOptions options;
    std::string error;
};
