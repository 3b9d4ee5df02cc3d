// The menu's record and its input: Tab, the arrow keys and Enter polled
// once a frame, the flying stick's positions and a pad's buttons as they
// come, each turned into one step of the menu; and the keys the coming frame
// sees, one pressed key a frame with a frame let go between two, so that
// each is a press to the frame as a pilot's would be.
#include <algorithm>
#include <cstring>

#include "game/frame.h"
#include "menu/menu_local.h"
#include "radio/radio.h"
#include "replay/replay.h"

MenuRecord g_menu;

// Left and right are back and choose on the menu's own pages; the controls
// page also sets a rate or an expo by them.
enum MenuMove { MOVE_UP, MOVE_DOWN, MOVE_CHOOSE, MOVE_BACK, MOVE_TOGGLE, MOVE_LEFT, MOVE_RIGHT, MOVE_ERASE };

static std::vector<MenuMove> s_moves; // steps that came since the last frame, in order

// The menu's own keys, polled outside the frame so that no flight sees them.
static const struct {
    int key;
    MenuMove move;
} MENU_KEYS[] = {
    {VKEY_UP, MOVE_UP},         {VKEY_DOWN, MOVE_DOWN},  {VKEY_RETURN, MOVE_CHOOSE},
    {VKEY_RIGHT, MOVE_RIGHT},   {VKEY_LEFT, MOVE_LEFT},  {VKEY_TAB, MOVE_TOGGLE},
    {VKEY_BACK, MOVE_ERASE},
};
static const int MENU_KEY_COUNT = sizeof MENU_KEYS / sizeof MENU_KEYS[0];
static bool s_menuKeyHeld[MENU_KEY_COUNT];

// The flying stick, as MSG_JOY1MOVE gives it: past half its travel from the
// rest it steps the menu once; it must come back within a quarter before it
// steps again, so a stick held over does not run down the list.
static const int STICK_X_CENTRE = 32512; // where the joystick backend puts the rest
static const int STICK_Y_CENTRE = 32256;
static const float STICK_STEP = 0.5f;
static const float STICK_REST = 0.25f;
static bool s_stickAtRest;

static float Deflection(int position, int centre)
{
    return position >= centre ? (float)(position - centre) / (65535 - centre) : (float)(position - centre) / centre;
}

// Forward (negative) steps up the list, as the Up arrow does; the aileron
// stick right chooses and left goes back.
static void NoteStick(intptr_t packed)
{
    float aileron = Deflection((int)(packed & 0xFFFF), STICK_X_CENTRE);
    float elevator = Deflection((int)((packed >> 16) & 0xFFFF), STICK_Y_CENTRE);
    float aileronSize = aileron < 0 ? -aileron : aileron, elevatorSize = elevator < 0 ? -elevator : elevator;
    if (aileronSize < STICK_REST && elevatorSize < STICK_REST) {
        s_stickAtRest = true;
        return;
    }
    // Moved for the controls page, the sticks step nothing, and must come
    // back to rest before they step again.
    if (ControlsPageTakesSticks())
        s_stickAtRest = false;
    if (!s_stickAtRest || !g_menu.open)
        return;
    if (elevatorSize >= STICK_STEP && elevatorSize >= aileronSize)
        s_moves.push_back(elevator < 0 ? MOVE_UP : MOVE_DOWN);
    else if (aileronSize >= STICK_STEP)
        s_moves.push_back(aileron > 0 ? MOVE_CHOOSE : MOVE_BACK);
    else
        return;
    s_stickAtRest = false;
}

void NoteMenuDevice(uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    if (ReplayShowing())
        return; // the menu opens on the live flight only
    if (id == MSG_JOY1MOVE)
        NoteStick(lParam);
    if (id != MSG_PADBUTTON)
        return;
    static const MenuMove PAD_MOVES[] = {MOVE_UP, MOVE_DOWN, MOVE_LEFT, MOVE_RIGHT, MOVE_CHOOSE, MOVE_BACK, MOVE_TOGGLE};
    if (wParam <= PAD_BUTTON_MENU && (g_menu.open || wParam == PAD_BUTTON_MENU))
        s_moves.push_back(PAD_MOVES[wParam]);
}

bool MenuOpen() { return g_menu.open; }

static void Open()
{
    g_menu.open = true;
    g_menu.page = PAGE_MAIN;
    g_menu.selected = 0;
    g_menu.notice.clear();
    // A stick held over as the menu opens steps nothing until it comes back.
    s_stickAtRest = false;
    // Paused as P pauses, and recorded as P, so the flight flies again the same.
    g_menu.keysToPress.push_back(KeyCode(KEY_PAUSE));
}

static bool Selectable(const MenuEntry& entry) { return entry.action != ACTION_NONE; }

// The first entry that can be chosen, from `from` on; the last one (Back) always can.
static int FirstSelectable(const std::vector<MenuEntry>& entries, int from)
{
    for (int i = from; i < (int)entries.size(); i++)
        if (Selectable(entries[i]))
            return i;
    return (int)entries.size() - 1;
}

static void ShowPage(MenuPage page, int selected)
{
    g_menu.page = page;
    g_menu.notice.clear();
    if (page == PAGE_FLIGHTS)
        g_menu.flights = NewestFlightPaths(FlightFolder(), FLIGHTS_KEPT);
    if (page == PAGE_SITE) {
        g_menu.sites = ListSites();
        g_menu.flownSite = WorkingSiteName();
    }
    g_menu.selected = FirstSelectable(PageEntries(), selected);
}

// Back from a page lands on its own entry of the first page.
static void GoBack()
{
    if (g_menu.page == PAGE_MAIN) {
        g_menu.open = false;
        return;
    }
    MenuPage left = g_menu.page;
    g_menu.page = PAGE_MAIN;
    std::vector<MenuEntry> entries = PageEntries();
    int selected = 0;
    for (int i = 0; i < (int)entries.size(); i++)
        if (entries[i].action == ACTION_PAGE && entries[i].value == left)
            selected = i;
    ShowPage(PAGE_MAIN, selected);
}

static int ControlsEntry()
{
    std::vector<MenuEntry> entries = PageEntries();
    for (int i = 0; i < (int)entries.size(); i++)
        if (entries[i].action == ACTION_CONTROLS)
            return i;
    return 0;
}

static void Step(const std::vector<MenuEntry>& entries, int direction)
{
    int count = (int)entries.size();
    int at = g_menu.selected;
    for (int tries = 0; tries < count; tries++) {
        at = (at + direction + count) % count;
        if (Selectable(entries[at]))
            break;
    }
    g_menu.selected = at;
}

// A recording is watched only while no flight is being recorded: the replay
// puts the flight back as it found it, but not the frame timer's count, so
// the flight in progress would no longer fly again as recorded.
static void Watch(int flight)
{
    if (RecordingFlight()) {
        g_menu.notice = "Land, or press R, first: this flight is being recorded";
        return;
    }
    std::string problem;
    if (!WatchFlightFile(g_menu.flights[flight], &problem)) {
        g_menu.notice = "Cannot be watched: " + problem;
        return;
    }
    g_menu.open = false;
}

// The ground and the pictures are loaded at start-up, and nothing after it:
// the site changes with the next start, which zephyr.conf tells the launcher.
static void ChooseSite(int site, MenuRequests* requests)
{
    const std::string& name = g_menu.sites[site];
    requests->site = name;
    g_menu.chosenSite = name == g_menu.flownSite ? "" : name;
    g_menu.notice = name == g_menu.flownSite ? "The " + name + " is flown now, and from the next start"
                                             : "The " + name + " is flown from the next start of zephyr";
}

static void Choose(const MenuEntry& entry, MenuRequests* requests)
{
    switch (entry.action) {
    case ACTION_PAGE: ShowPage((MenuPage)entry.value, 0); break;
    case ACTION_KEY: g_menu.keysToPress.push_back(entry.value); break;
    case ACTION_SOUND: requests->switchSound = true; break;
    case ACTION_WATCH: Watch(entry.value); break;
    case ACTION_SITE: ChooseSite(entry.value, requests); break;
    case ACTION_CONTROLS: OpenControlsPage(g_menu.surroundings.window); break;
    case ACTION_MODE:
        StartMode(entry.value);
        g_menu.open = false;
        break;
    case ACTION_PILOT: StartTypingName(); break;
    case ACTION_BACK: GoBack(); break;
    case ACTION_NONE: break;
    }
}

// While the controls page is open, the frame's steps are its own.
static void StepControlsPage(const std::vector<MenuMove>& moves)
{
    ControlsPageInput input = {};
    for (MenuMove move : moves) {
        input.up = input.up || move == MOVE_UP;
        input.down = input.down || move == MOVE_DOWN;
        input.left = input.left || move == MOVE_LEFT;
        input.right = input.right || move == MOVE_RIGHT;
        input.choose = input.choose || move == MOVE_CHOOSE;
        input.back = input.back || move == MOVE_BACK;
    }
    UpdateControlsPage(input);
}

// While the name is typed, Backspace and Enter are the typing's; Right,
// with no cursor to move, is nothing; any other step leaves the row and
// gives the typing up, then is taken as ever.
static void Move(MenuMove move, MenuRequests* requests)
{
    if (g_menu.typingName) {
        if (move == MOVE_ERASE)
            g_menu.typedName = NameErased(g_menu.typedName);
        else if (move == MOVE_CHOOSE)
            KeepTypedName(requests);
        if (move == MOVE_ERASE || move == MOVE_CHOOSE || move == MOVE_RIGHT)
            return;
        StopTypingName();
    }
    if (move == MOVE_ERASE)
        return;
    if (move == MOVE_TOGGLE) {
        CloseControlsPage();
        if (g_menu.open)
            g_menu.open = false;
        else
            Open();
        return;
    }
    if (!g_menu.open)
        return;
    if (move == MOVE_LEFT || move == MOVE_RIGHT)
        move = move == MOVE_LEFT ? MOVE_BACK : MOVE_CHOOSE;
    std::vector<MenuEntry> entries = PageEntries();
    if (g_menu.selected >= (int)entries.size())
        g_menu.selected = FirstSelectable(entries, 0);
    if (move == MOVE_UP || move == MOVE_DOWN)
        Step(entries, move == MOVE_UP ? -1 : 1);
    if (move == MOVE_CHOOSE)
        Choose(entries[g_menu.selected], requests);
    if (move == MOVE_BACK)
        GoBack();
}

// One pressed key a frame, a frame with none between two: the frame's own
// rule for a press is the key down now and not in the frame before.
static void SetFrameKeys()
{
    memset(&g_menu.keys, 0, sizeof g_menu.keys);
    if (g_menu.pressedLastFrame || g_menu.keysToPress.empty()) {
        g_menu.pressedLastFrame = false;
        return;
    }
    int key = g_menu.keysToPress.front();
    g_menu.keysToPress.erase(g_menu.keysToPress.begin());
    g_menu.keys.down[key / 64] |= 1ull << (key % 64);
    g_menu.pressedLastFrame = true;
}

MenuRequests UpdateMenu(const MenuSurroundings& surroundings)
{
    MenuRequests requests = {nullptr, false, "", false, ""};
    g_menu.surroundings = surroundings;
    if (g_menu.typingName)
        TakeTypedName();
    for (int i = 0; i < MENU_KEY_COUNT; i++)
        if (PressedNow(IsKeyDown(MENU_KEYS[i].key), &s_menuKeyHeld[i]) && (g_menu.open || MENU_KEYS[i].move == MOVE_TOGGLE))
            s_moves.push_back(MENU_KEYS[i].move);
    std::vector<MenuMove> moves;
    moves.swap(s_moves);
    bool toggled = std::find(moves.begin(), moves.end(), MOVE_TOGGLE) != moves.end();
    if (ControlsPageOpen() && !toggled) {
        StepControlsPage(moves);
        if (!ControlsPageOpen()) // its Back from its first screen: the menu's own entry again
            g_menu.selected = ControlsEntry();
    } else
        for (MenuMove move : moves)
            Move(move, &requests);
    // Closed, the menu still hands the frames a choice's key not yet pressed.
    if (g_menu.open || !g_menu.keysToPress.empty() || g_menu.pressedLastFrame) {
        SetFrameKeys();
        requests.keys = &g_menu.keys;
    }
    return requests;
}

void ForgetMenu()
{
    StopTypingName();
    CloseControlsPage();
    g_menu = MenuRecord();
    s_moves.clear();
    memset(s_menuKeyHeld, 0, sizeof s_menuKeyHeld);
    s_stickAtRest = false;
}
