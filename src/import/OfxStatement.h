#pragma once

#include <string_view>

#include "import/Statement.h"

// An OFX or QFX statement (the SGML form of OFX 1 and the XML form of OFX 2), parsed by
// libofx. Each transaction (STMTTRN) gives an entry: the date posted, the amount, the name and
// memo as its text, the FITID as the bank's reference and a numeric CHECKNUM as the cheque
// number; the line is the one its STMTTRN starts on.
class OfxStatement {
public:
    static void read(std::string_view bytes, Statement& statement);
};
