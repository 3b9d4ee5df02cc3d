// The ladder as one HTML page a club can put on its web space as it is: no
// script, nothing fetched from elsewhere, and every name that came from a
// card or a file name escaped, whatever bytes it holds.
#include <cstring>

#include "replay/replay.h"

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
        "<th>Flown</th><th>Aids</th><th>Pilot</th><th>Card</th></tr></thead>\n<tbody>\n";
    int rank = 0;
    for (const LadderCard& card : ladder.ranked)
        page += "<tr><td class=\"number\">" + std::to_string(++rank) + "</td><td class=\"number\">" +
                HtmlText(LadderRace(card)) + "</td><td class=\"number\">" + HtmlText(LadderLap(card)) + "</td><td>" +
                HtmlText(LadderDate(card.when)) + "</td><td>" + HtmlText(LadderAids(card)) + "</td><td>" +
                (card.pilot.empty() ? std::string("-") : HtmlText(card.pilot)) + "</td><td>" +
                HtmlText(BaseName(card.path)) + "</td></tr>\n";
    page += "</tbody>\n</table>\n";
    if (!ladder.refused.empty()) {
        page += "<h2>Refused</h2>\n<ul id=\"refused\">\n";
        for (const RefusedCard& card : ladder.refused)
            page += "<li><b>" + HtmlText(BaseName(card.path)) + "</b>: " + HtmlText(card.reason) + "</li>\n";
        page += "</ul>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}
