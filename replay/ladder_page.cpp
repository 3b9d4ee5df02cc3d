// The ladder as one HTML page a club can put on its web space as it is: no
// script, nothing fetched from elsewhere, and every name that came from a
// card or a file name escaped, whatever bytes it holds.
#include <cstring>

#include "replay/replay.h"

static const char* const REPLACEMENT = "&#xFFFD;"; // for a byte no text holds

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
static size_t Utf8Length(const unsigned char* at, size_t left)
{
    size_t length = at[0] >= 0xF0 && at[0] <= 0xF4 ? 4 : at[0] >= 0xE0 ? 3 : at[0] >= 0xC2 ? 2 : 0;
    if (at[0] >= 0xF5 || length == 0 || length > left)
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((at[i] & 0xC0) != 0x80)
            return 0;
    uint32_t code = at[0] & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        code = code << 6 | (at[i] & 0x3F);
    bool shortest = length == 2 || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
    bool scalar = code < 0xD800 || (code > 0xDFFF && code <= 0x10FFFF);
    return shortest && scalar ? length : 0;
}

static std::string Escaped(const std::string& text)
{
    std::string html;
    const unsigned char* bytes = (const unsigned char*)text.data();
    for (size_t i = 0; i < text.size();) {
        unsigned char c = bytes[i];
        if (c >= 0x80) {
            size_t length = Utf8Length(bytes + i, text.size() - i);
            html += length ? text.substr(i, length) : REPLACEMENT;
            i += length ? length : 1;
            continue;
        }
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        default: html += c < 0x20 || c == 0x7F ? REPLACEMENT : std::string(1, (char)c);
        }
        i++;
    }
    return html;
}

static std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string LadderPage(const Ladder& ladder)
{
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Zephyr race ladder</title>\n"
        "<style>\n"
        "body { font-family: sans-serif; margin: 2em; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #999; padding: 0.3em 0.8em; text-align: left; }\n"
        "td.number { text-align: right; }\n"
        "</style>\n</head>\n<body>\n<h1>Zephyr race ladder</h1>\n"
        "<p>Every card here was flown again by Zephyr " ZEPHYR_VERSION
        " over the club's ground with its settings and came to its recorded result; "
        "the times are the re-flights' own.</p>\n"
        "<table id=\"ranking\">\n<thead><tr><th>Rank</th><th>Race (s)</th><th>Best lap (s)</th>"
        "<th>Flown</th><th>Aids</th><th>Card</th></tr></thead>\n<tbody>\n";
    int rank = 0;
    for (const LadderCard& card : ladder.ranked)
        page += "<tr><td class=\"number\">" + std::to_string(++rank) + "</td><td class=\"number\">" +
                Escaped(LadderRace(card)) + "</td><td class=\"number\">" + Escaped(LadderLap(card)) + "</td><td>" +
                Escaped(LadderDate(card.when)) + "</td><td>" + Escaped(LadderAids(card)) + "</td><td>" +
                Escaped(BaseName(card.path)) + "</td></tr>\n";
    page += "</tbody>\n</table>\n";
    if (!ladder.refused.empty()) {
        page += "<h2>Refused</h2>\n<ul id=\"refused\">\n";
        for (const RefusedCard& card : ladder.refused)
            page += "<li><b>" + Escaped(BaseName(card.path)) + "</b>: " + Escaped(card.reason) + "</li>\n";
        page += "</ul>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}
