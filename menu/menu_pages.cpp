// The menu's pages: each entry built afresh every frame from the state it
// shows (the aids' record, the sound's choice, the view, the key table), so
// what the menu says is what a key would find.
#include <cstring>

#include "aids/aids.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "menu/menu_local.h"

// Turns the state behind the menu into the rows of the page that is open. PageEntries picks a
// builder by g_menu.page, the builder appends its rows to one vector, and the way back goes on
// last. A row holds its words, its present state, an action and a number whose meaning depends on
// the action: a page, a key code or a position in a list. PageTitle indexes the titles by
// MenuPage, so their order must follow that enum.
static const char* const PAGE_TITLES[PAGE_COUNT] = {"Menu", "Aids and sound", "View", "Flying mode",
                                                    "Recorded flights", "Site", "Keys"};

const char* PageTitle(MenuPage page) { return PAGE_TITLES[page]; }

static const char* OnOff(bool on) { return on ? "on" : "off"; }

// "Auto-zoom (Z)": the entry's words and the key that does the same.
static std::string WithKey(const char* words, KeyAction key)
{
    // Only a row that stands for this one key matches; a row covering a range of keys has a
    // different first and last, and its wording would not fit one entry.
    for (int row = 0; row < KEY_HELP_ROWS; row++)
        if (KEY_HELP[row].first == key && KEY_HELP[row].last == key)
            return std::string(words) + " (" + KEY_HELP[row].keys + ")";
    // Without a row of its own in the key table, the entry shows its words with no key.
    return words;
}

static const char* ViewName(int view)
{
    static const char* const NAMES[] = {"by the runway", "from the field", "from the nose"};
    // Views count from 1, so 1 to 3 are the only values this may be given; 0 would read before the
    // array.
    return NAMES[view - 1];
}

static void MainEntries(std::vector<MenuEntry>* entries)
{
    entries->push_back({"Aids and sound", "", ACTION_PAGE, PAGE_AIDS});
    entries->push_back({"View", ViewName(g_viewMode), ACTION_PAGE, PAGE_VIEW});
    entries->push_back({"Flying mode", ModeName(), ACTION_PAGE, PAGE_MODE});
    entries->push_back({"Recorded flights", "", ACTION_PAGE, PAGE_FLIGHTS});
    entries->push_back({"Site", "", ACTION_PAGE, PAGE_SITE});
    entries->push_back({"Controls", "", ACTION_CONTROLS, 0});
    entries->push_back({"Keys", "", ACTION_PAGE, PAGE_KEYS});
    // The name is part of the label and the state stays empty, because PilotLabel also shows the
    // half-typed name and its cursor there.
    entries->push_back({PilotLabel(), "", ACTION_PILOT, 0});
}

static void AidEntries(std::vector<MenuEntry>* entries)
{
    entries->push_back({WithKey("Auto-zoom", KEY_AUTO_ZOOM), OnOff(g_aids.autoZoom), ACTION_KEY, KeyCode(KEY_AUTO_ZOOM)});
    entries->push_back({WithKey("Close-up", KEY_CLOSE_UP), OnOff(g_aids.closeUp), ACTION_KEY, KeyCode(KEY_CLOSE_UP)});
    entries->push_back({WithKey("Shadow", KEY_SHADOW), OnOff(g_aids.shadow), ACTION_KEY, KeyCode(KEY_SHADOW)});
    entries->push_back({WithKey("Trainer", KEY_TRAINER), OnOff(g_aids.trainer), ACTION_KEY, KeyCode(KEY_TRAINER)});
    // The race clock runs on the real clock, so G refuses a race; so does the menu.
    if (g_raceMode == 1)
        entries->push_back({WithKey("Slow motion", KEY_SLOW_MOTION), "not in a race", ACTION_NONE, 0});
    else
        entries->push_back(
            {WithKey("Slow motion", KEY_SLOW_MOTION), OnOff(g_aids.slowMotion), ACTION_KEY, KeyCode(KEY_SLOW_MOTION)});
    // Unlike the aids above, sound has its own action and needs no key code, and its state comes
    // from the menu's surroundings.
    entries->push_back({WithKey("Sound", KEY_SOUND), OnOff(g_menu.surroundings.soundOn), ACTION_SOUND, 0});
}

static void ViewEntries(std::vector<MenuEntry>* entries)
{
    const KeyAction VIEW_KEYS[] = {KEY_VIEW_1, KEY_VIEW_2, KEY_VIEW_3};
    for (int view = 1; view <= 3; view++) {
        std::string label = ViewName(view);
        // Works because every view name starts with a lower-case ASCII letter: view 2 becomes
        // "From the field (F2)".
        label[0] = (char)(label[0] - 'a' + 'A');
        label += std::string(" (F") + (char)('0' + view) + ")";
        entries->push_back({label, g_viewMode == view ? "shown" : "", ACTION_KEY, KeyCode(VIEW_KEYS[view - 1])});
    }
}

std::string FlightEntryName(const std::string& path)
{
    // With no slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    // "2026-05-17_14-03-09_crash-nose-too-low.zflight"
    const size_t STAMP = 19;
    // A stamp, a separator and at least one more character make 21; anything shorter is shown as
    // it is, which also keeps the substr positions below in range. Only the length is tested, not
    // the stamp's form.
    if (name.size() < STAMP + 2)
        return name;
    // The seconds are dropped: 14-03-09 reads as 14:03.
    std::string date = name.substr(0, 10) + " " + name.substr(11, 2) + ":" + name.substr(14, 2);
    std::string verdict = name.substr(STAMP + 1);
    verdict = verdict.substr(0, verdict.rfind('.'));
    for (char& c : verdict)
        if (c == '-')
            c = ' ';
    // "crash nose too low" reads as the screen's verdict: "crash, nose too low".
    if (verdict.compare(0, 6, "crash ") == 0)
        verdict.insert(5, ",");
    return date + "   " + verdict;
}

static void FlightEntries(std::vector<MenuEntry>* entries)
{
    if (g_menu.flights.empty())
        entries->push_back({"No flight has been recorded yet", "", ACTION_NONE, 0});
    // The number is the flight's position in g_menu.flights, so it holds only while that list
    // keeps its order.
    for (size_t i = 0; i < g_menu.flights.size(); i++)
        entries->push_back({FlightEntryName(g_menu.flights[i]), "", ACTION_WATCH, (int)i});
}

static void SiteEntries(std::vector<MenuEntry>* entries)
{
    if (g_menu.sites.empty())
        entries->push_back({"Sites are chosen with zephyr --site NAME", "", ACTION_NONE, 0});
    for (size_t i = 0; i < g_menu.sites.size(); i++) {
        const std::string& site = g_menu.sites[i];
        // The chosen site is tested first, so a site both chosen and flown reads "from the next
        // start".
        const char* state = site == g_menu.chosenSite ? "from the next start" : site == g_menu.flownSite ? "flown now" : "";
        entries->push_back({site, state, ACTION_SITE, (int)i});
    }
}

// The key table's own rows, as --help words them: a row that continues on a
// second line gives a second entry without keys.
static void KeyEntries(std::vector<MenuEntry>* entries)
{
    for (int row = 0; row < KEY_HELP_ROWS; row++) {
        std::string words = KEY_HELP[row].help;
        std::string keys = KEY_HELP[row].keys;
        size_t start = 0;
        for (;;) {
            size_t end = words.find('\n', start);
            // On the last line end is npos; the count is then still larger than what remains, and
            // substr stops at the end of the text. "ab\ncd" gives "ab" with the keys, then "cd"
            // without.
            entries->push_back({keys, words.substr(start, end - start), ACTION_NONE, 0});
            if (end == std::string::npos)
                break;
            keys.clear();
            start = end + 1;
        }
    }
}

std::vector<MenuEntry> PageEntries()
{
    std::vector<MenuEntry> entries;
    switch (g_menu.page) {
    case PAGE_MAIN: MainEntries(&entries); break;
    case PAGE_AIDS: AidEntries(&entries); break;
    case PAGE_VIEW: ViewEntries(&entries); break;
    case PAGE_MODE: ModeEntries(&entries); break;
    case PAGE_FLIGHTS: FlightEntries(&entries); break;
    case PAGE_SITE: SiteEntries(&entries); break;
    case PAGE_KEYS: KeyEntries(&entries); break;
    case PAGE_COUNT: break;
    }
    // Added after the switch, so even a page with no rows of its own has a way out.
    entries.push_back({g_menu.page == PAGE_MAIN ? "Back to the flight" : "Back", "", ACTION_BACK, 0});
    return entries;
}
