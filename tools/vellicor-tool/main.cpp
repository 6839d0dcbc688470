#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "VellicorTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    VellicorTool tool(std::cout, std::cerr);
    tool.leaveLoadedDataAtExit();
    int status = tool.run(args);
    // The last of the output leaves with the flush and the close: a failure there (a full
    // disk, a file system that reports at the close) fails the command as well.
    std::cout.flush();
    errno = 0;
    const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0 &&
                         (::close(STDOUT_FILENO) == 0 || errno == EBADF);
    if (!written && status == VellicorTool::ok && (args.empty() || args[0] != "import")) {
        std::fprintf(stderr, "vellicor-tool: cannot write the output: %s\n",
                     std::strerror(errno ? errno : EIO));
        status = VellicorTool::fileProblem;
    }
    // Nothing is left to write (the output is closed, the error stream unbuffered): the
    // process ends without taking apart what the commands left to its end.
    std::_Exit(status);
}
