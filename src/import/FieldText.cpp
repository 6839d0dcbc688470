#include "import/FieldText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string FieldText::isoDate(const Date& date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.getYear(), date.getMonth(),
                  date.getDay());
    return buffer;
}

std::string FieldText::amount(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FieldText::money(double value) {
    double rounded = std::round(value * 100.0) / 100.0;
    if (rounded == 0.0) rounded = 0.0;  // drops the sign of a negative zero
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    std::string text = buffer;
    if (text == "-0.00") text = "0.00";
    return text;
}

std::string FieldText::rightAligned(const std::string& text, size_t width) {
    if (text.size() >= width) return text;
    return std::string(width - text.size(), ' ') + text;
}

std::string_view FieldText::trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

namespace {

bool number(std::string_view text, long& value) {
    if (text.empty()) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

bool FieldText::parseDate(std::string_view raw, Date& date, std::string& why) {
    const std::string_view text = trim(raw);
    long day = 0, month = 0, year = 0;
    bool shaped = false;
    const size_t dash1 = text.find('-');
    if (dash1 != std::string_view::npos) {
        const size_t dash2 = text.find('-', dash1 + 1);
        shaped = dash2 != std::string_view::npos && number(text.substr(0, dash1), year) &&
                 number(text.substr(dash1 + 1, dash2 - dash1 - 1), month) &&
                 number(text.substr(dash2 + 1), day);
    } else {
        const size_t dot1 = text.find('.');
        const size_t dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
        shaped = dot2 != std::string_view::npos && number(text.substr(0, dot1), day) &&
                 number(text.substr(dot1 + 1, dot2 - dot1 - 1), month) &&
                 number(text.substr(dot2 + 1), year);
    }
    if (!shaped) {
        why = "\"" + std::string(text) + "\" is not a date like 2003-12-05 or 5.12.2003";
        return false;
    }
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1970 || year > 9999) {
        why = "\"" + std::string(text) + "\" is outside the dates a sheet holds";
        return false;
    }
    date = Date(static_cast<uint8_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year));
    return true;
}

bool FieldText::parseAmount(std::string_view raw, double& value, std::string& why) {
    std::string_view text = trim(raw);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double parsed = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(parsed)) {
        why = "\"" + std::string(trim(raw)) + "\" is not an amount like -12.50";
        return false;
    }
    value = parsed;
    return true;
}

bool FieldText::parseInteger(std::string_view raw, long low, long high, long& value,
                             std::string& why) {
    const std::string_view text = trim(raw);
    long parsed = 0;
    if (!number(text, parsed) || parsed < low || parsed > high) {
        why = "\"" + std::string(text) + "\" is not a whole number from " + std::to_string(low) +
              " to " + std::to_string(high);
        return false;
    }
    value = parsed;
    return true;
}
