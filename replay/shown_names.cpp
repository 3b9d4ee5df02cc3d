// Names from outside (a card's pilot, a file's name) as a terminal and a web
// page may show them: any bytes come in, only text goes out.
#include "replay/replay.h"

static const char* const HTML_REPLACEMENT = "&#xFFFD;"; // for a byte no text holds

size_t Utf8Length(const unsigned char* at, size_t left)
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
    bool control = code >= 0x80 && code < 0xA0; // C1, which some terminals obey
    return shortest && scalar && !control ? length : 0;
}

// Each character in turn: its bytes, or `replacement` for a byte that is no
// text; ASCII characters through `ascii`.
template <typename Ascii>
static std::string EachCharacter(const std::string& text, const char* replacement, Ascii ascii)
{
    std::string shown;
    const unsigned char* bytes = (const unsigned char*)text.data();
    for (size_t i = 0; i < text.size();) {
        size_t length = bytes[i] >= 0x80 ? Utf8Length(bytes + i, text.size() - i) : 1;
        if (length == 0)
            shown += replacement;
        else if (bytes[i] < 0x80)
            shown += ascii((char)bytes[i]);
        else
            shown += text.substr(i, length);
        i += length ? length : 1;
    }
    return shown;
}

std::string PrintableName(const std::string& name)
{
    return EachCharacter(name, "?", [](char c) {
        return c < 0x20 || c == 0x7F ? std::string("?") : std::string(1, c);
    });
}

std::string HtmlText(const std::string& text)
{
    return EachCharacter(text, HTML_REPLACEMENT, [](char c) -> std::string {
        switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&#39;";
        default: return c < 0x20 || c == 0x7F ? HTML_REPLACEMENT : std::string(1, c);
        }
    });
}
