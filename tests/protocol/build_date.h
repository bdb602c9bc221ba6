// The form of the xboard build-date line, shared by the unit and the
// end-to-end tests.
#pragma once

#include <string>

// "( build date: " and a date such as "Dec  5 2026" (month, day padded
// to two characters, year), then " )".
inline bool is_build_date_line(const std::string& line) {
    const std::string head = "( build date: ";
    if (line.size() != head.size() + 11 + 2 || line.compare(0, head.size(), head) != 0 ||
        line.compare(line.size() - 2, 2, " )") != 0)
        return false;
    const std::string date = line.substr(head.size(), 11);
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    bool month = false;
    for (const char* m : MONTHS) month = month || date.compare(0, 3, m) == 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return month && date[3] == ' ' && (date[4] == ' ' || digit(date[4])) && digit(date[5]) &&
           date[6] == ' ' && digit(date[7]) && digit(date[8]) && digit(date[9]) && digit(date[10]);
}
