#include "platform/Dos.h"

int findfirst(const char*, ffblk*, int) {
    return -1;
}
int findnext(ffblk*) {
    return -1;
}
bool dosNameMatches(const std::string&, const std::string&) {
    return false;
}
int Dos::waitForKey() {
    return 0;
}
int Dos::printFile(const std::string&) {
    return -1;
}
int Dos::runShell() {
    return -1;
}
