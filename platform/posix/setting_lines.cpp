// The lines of the user's "key = value" files: zephyr.conf and joystick.ini.
#include "platform/posix/files.h"

#include <cstring>

// Cuts a text into lines, passes over blank and comment lines, and splits the others at the first
// '='. The first line that is too long or holds a NUL ends the reading with false, and the lines
// accepted before it stay in *lines.
static const char* const BLANKS = " \t\r\n";
static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

static std::string TrimBlanks(const std::string& text)
{
    size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

bool ReadSettingLines(const std::string& text, size_t maxLine, const char* commentMarks,
                      std::vector<SettingLine>* lines, std::string* problem)
{
    lines->clear();
    // The array's size counts its closing NUL, so 1 is taken off and three bytes are compared and
    // skipped.
    size_t start = text.compare(0, sizeof BYTE_ORDER_MARK - 1, BYTE_ORDER_MARK) == 0 ? sizeof BYTE_ORDER_MARK - 1 : 0;
    for (int number = 1; start < text.size(); number++) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(start, end - start);
        // After a last line without a newline this is past the end, which stops the loop; a final
        // newline adds no empty line.
        start = end + 1;
        std::string where = "line " + std::to_string(number) + ": ";
        // Measured before trimming, so blanks and a '\r' count towards maxLine.
        if (raw.size() > maxLine) {
            *problem = where + "too long";
            return false;
        }
        if (raw.find('\0') != std::string::npos) {
            *problem = where + "a NUL byte, which no text file holds";
            return false;
        }
        SettingLine line = {number, TrimBlanks(raw), false, std::string(), std::string()};
        // Passed-over lines still advance number, so it matches the line in the file.
        if (line.text.empty() || strchr(commentMarks, line.text[0]))
            continue;
        size_t equals = line.text.find('=');
        if (equals != std::string::npos) {
            line.hasEquals = true;
            line.key = TrimBlanks(line.text.substr(0, equals));
            // "a = b = c" gives key "a" and value "b = c"; with nothing after the '=' the value is
            // empty.
            line.value = TrimBlanks(line.text.substr(equals + 1));
        }
        lines->push_back(line);
    }
    return true;
}
