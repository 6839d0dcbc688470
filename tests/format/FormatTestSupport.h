/*
 * Gives the format tests short ways to build inputs and print results: bytes from and to
 * hexadecimal text, dates from text, and entries filled through their setters. The entry builders
 * return by value, so a test that keeps entries in a list of pointers clones them. recordOf takes
 * the bytes an entry writes, which toHex can make readable in a comparison.
 */
#pragma once

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "format/BankEntry.h"
#include "format/CashEntry.h"
#include "format/DueDateEntry.h"
#include "foundation/Date.h"
#include "support/StreamCapture.h"

// Bytes from a text of hexadecimal pairs; blanks are ignored ("05 00 0C").
inline std::string hexBytes(std::string_view hex) {
    std::string bytes;
    // The first digit of a pair, or -1 between pairs. Skipped characters leave it alone, so "0 5"
    // gives the one byte 05; a lone last digit adds nothing.
    int high = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            continue;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

inline std::string toHex(std::string_view bytes) {
    std::string out;
    char buffer[4];
    // Unsigned, so that FF prints as two digits and not sign-extended; "FF " and its terminator
    // just fill the buffer.
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", c);
        out += buffer;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

inline Date makeDate(const char* text) {
    Date d;
    d.setDate(text);
    return d;
}

inline CashEntry cashEntry(const char* date, double amount, const char* text, uint8_t code = 0) {
    CashEntry e;
    e.setDate(makeDate(date));
    e.setAmount(amount);
    e.setDescription(text);
    e.setCode(code);
    return e;
}

inline BankEntry bankEntry(const char* date, double amount, const char* text, int16_t number) {
    BankEntry e;
    e.setDate(makeDate(date));
    e.setAmount(amount);
    e.setDescription(text);
    e.setNumber(number);
    return e;
}

inline DueDateEntry dueEntry(const char* due, const char* date, double amount, const char* text) {
    DueDateEntry e;
    e.setDueDate(makeDate(due));
    e.setDate(makeDate(date));
    e.setAmount(amount);
    e.setDescription(text);
    return e;
}

inline std::string recordOf(const Entry& e) {
    std::ostringstream out(std::ios::out | std::ios::binary);
    e.write(out);
    return out.str();
}
