// The pilot's name typed on its row of the menu: what the keyboard types is
// taken a whole character at a time, by the rule zephyr.conf's reading holds
// a name to (at most the bytes a recording keeps, no control character, any
// language); Backspace takes back a whole character, Enter keeps the name
// for every flight recorded from then on, and anything else gives it up.
#include "menu/menu_local.h"
#include "replay/replay.h"

static const char* const TYPING_NOTICE = "Type the name: Backspace erases, Enter keeps it, Tab gives up";
static const char* const KEPT_NOTICE = "Kept: every flight recorded from now on carries it";
static const char* const NONE_KEPT_NOTICE = "Kept: the flights recorded from now on carry no name";
static const char* const NO_NAME = "(none)";
static const char CURSOR = '_';
static const unsigned char LAST_GLYPH = 0xFE; // the menu's font has glyphs for 1252 codes up to here

// The length of the character at `at` that a name may hold: a printable
// ASCII one, or any other whole UTF-8 character; 0 for a control character
// or bytes that are no character.
static size_t CharacterLength(const unsigned char* at, size_t left)
{
    if (at[0] < 0x80)
        return at[0] >= 0x20 && at[0] != 0x7F ? 1 : 0;
    return Utf8Length(at, left);
}

std::string NameWithTyped(const std::string& name, const std::string& typed)
{
    std::string result = name;
    const unsigned char* bytes = (const unsigned char*)typed.data();
    for (size_t i = 0; i < typed.size();) {
        size_t length = CharacterLength(bytes + i, typed.size() - i);
        if (length == 0) {
            i++;
            continue;
        }
        if (result.size() + length <= (size_t)MAX_PILOT_LENGTH)
            result.append(typed, i, length);
        i += length;
    }
    return result;
}

std::string NameErased(const std::string& name)
{
    size_t end = name.size();
    while (end > 0 && ((unsigned char)name[end - 1] & 0xC0) == 0x80)
        end--;
    return end > 0 ? name.substr(0, end - 1) : "";
}

// Latin-1's characters are the font's codes of the same number; for any
// other it has no glyph the menu can be sure of.
std::string ShownName(const std::string& name)
{
    std::string shown;
    const unsigned char* bytes = (const unsigned char*)name.data();
    for (size_t i = 0; i < name.size();) {
        size_t length = CharacterLength(bytes + i, name.size() - i);
        if (length == 1) {
            shown += name[i];
        } else if (length == 2) {
            unsigned code = (bytes[i] & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
            shown += code <= LAST_GLYPH ? (char)code : '?';
        } else {
            shown += '?';
        }
        i += length ? length : 1;
    }
    return shown;
}

std::string PilotLabel()
{
    if (g_menu.typingName)
        return "Pilot: " + ShownName(g_menu.typedName) + CURSOR;
    const std::string& name = RecordedPilot();
    return "Pilot: " + (name.empty() ? std::string(NO_NAME) : ShownName(name));
}

bool MenuTakesTyping() { return g_menu.typingName; }

void StartTypingName()
{
    g_menu.typingName = true;
    g_menu.typedName = RecordedPilot();
    g_menu.notice = TYPING_NOTICE;
    WatchTypedText(true);
}

void TakeTypedName() { g_menu.typedName = NameWithTyped(g_menu.typedName, TakeTypedText()); }

void StopTypingName()
{
    if (!g_menu.typingName)
        return;
    g_menu.typingName = false;
    g_menu.typedName.clear();
    g_menu.notice.clear();
    WatchTypedText(false);
}

// Without the spaces at its ends, as zephyr.conf's reading takes it back.
void KeepTypedName(MenuRequests* requests)
{
    const std::string& typed = g_menu.typedName;
    size_t first = typed.find_first_not_of(' ');
    std::string name = first == std::string::npos ? "" : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    StopTypingName();
    SetRecordedPilot(name);
    requests->pilotNamed = true;
    requests->pilot = name;
    g_menu.notice = name.empty() ? NONE_KEPT_NOTICE : KEPT_NOTICE;
}
