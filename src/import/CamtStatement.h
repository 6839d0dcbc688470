#pragma once

#include <string_view>

#include "import/Statement.h"

// An ISO 20022 bank-to-customer statement (CAMT.053, any version), parsed by expat. Each
// booked entry (Ntry) gives an entry: the booking date (else the value date), the amount with
// the sign of CdtDbtInd, as its text the other party's name and the remittance information
// (else the additional entry information), and as the bank's reference AcctSvcrRef (else
// NtryRef, else the transaction's own references). The line is the one its Ntry starts on.
// A document type declaration is not taken (a statement has none, and entities declared in one
// are how XML files attack their readers).
class CamtStatement {
public:
    static void read(std::string_view bytes, Statement& statement);
};
