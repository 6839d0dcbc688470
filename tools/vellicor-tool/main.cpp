#include <iostream>
#include <string>
#include <vector>

#include "VellicorTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    VellicorTool tool(std::cout, std::cerr);
    return tool.run(args);
}
