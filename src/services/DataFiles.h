#pragma once

#include <string>

// Where to open one of the program's data files (language.dat, manual.en, the pictures):
// the current directory first, then $VELLICOR_DATA_DIR when it is set, otherwise the data
// directory installed with the program (PREFIX/share/vellicor beside PREFIX/bin, alone when it
// exists), else the one built with it. When none holds the file, the bare name is returned, so
// opening it fails with the caller's own message naming the file.
std::string findDataFile(const char* name);
