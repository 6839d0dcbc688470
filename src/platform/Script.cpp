#include "platform/Script.h"
bool Script::parse(std::string_view, std::string&) {
    return true;
}
bool Script::load(const std::string&, std::string&) {
    return true;
}
bool Script::parseLine(std::string_view, ScriptCommand&, bool& skip, std::string&) {
    skip = true;
    return true;
}
