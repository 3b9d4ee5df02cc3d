// What the menu's files share: its one record, its pages and their entries.
#pragma once

#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/tape/tape.h"

enum MenuPage { PAGE_MAIN, PAGE_AIDS, PAGE_VIEW, PAGE_MODE, PAGE_FLIGHTS, PAGE_SITE, PAGE_KEYS, PAGE_COUNT };

// What one entry does when it is chosen.
enum EntryAction {
    ACTION_PAGE,  // opens page `value`
    ACTION_KEY,   // the next frame sees key `value` pressed
    ACTION_SOUND, // switches the sound
    ACTION_WATCH, // watches flight `value` of the flights page
    ACTION_SITE,  // chooses site `value` of the site page for the next start
    ACTION_CONTROLS, // opens the controls page (radio/), which the menu then shows and steps
    ACTION_MODE,  // a new flight in mode `value`: 0 free flight, 1 the race, MODE_LESSON + n lesson n
    ACTION_PILOT, // the pilot's name is typed on the row
    ACTION_BACK,  // the page before, or out of the menu from the first
    ACTION_NONE,  // a line to read
};
struct MenuEntry {
    std::string label; // "Auto-zoom (Z)"
    std::string state; // "on"; empty for none
    EntryAction action;
    int value;
};

struct MenuRecord {
    bool open;
    MenuPage page;
    int selected;                     // entry of the page
    std::vector<int> keysToPress;     // virtual keys the coming frames see pressed, one a frame
    bool pressedLastFrame;            // the last frame saw one: this one lets it go
    HeldKeys keys;                    // what the coming frame sees
    std::string notice;               // one line under the entries; empty for none
    MenuSurroundings surroundings;    // as the last UpdateMenu was told
    std::vector<std::string> flights; // the flights page's recordings, newest first, read as it opens
    std::vector<std::string> sites;   // the site page's sites, read as it opens
    std::string flownSite;            // the working folder's site
    std::string chosenSite;           // chosen in the menu for the next start; empty for none
    bool typingName;                  // the pilot's row takes what is typed
    std::string typedName;            // the name typed so far, UTF-8
};
extern MenuRecord g_menu;

// The entries of the page on screen, built afresh from the state they show.
std::vector<MenuEntry> PageEntries();
const char* PageTitle(MenuPage page);
const int MODE_LESSON = 10;
// The flying mode page's entries, and the new flight its choice starts
// (between frames, waiting for L); the mode flown now, in words.
void ModeEntries(std::vector<MenuEntry>* entries);
void StartMode(int choice);
const char* ModeName();
// The sites as the zephyr launcher's --sites lists them: "field", then the
// folders of the field's sites/ with a height map; none without the launcher.
std::vector<std::string> ListSites();
// "2026-05-17 14:03  crash, nose too low" from a recording's file name.
std::string FlightEntryName(const std::string& path);

// ---- The pilot's name, typed on its row ----------------------------------------
// The name with the typed text added: each whole UTF-8 character that is no
// control character and still fits in MAX_PILOT_LENGTH bytes; the rest dropped.
std::string NameWithTyped(const std::string& name, const std::string& typed);
// The name without its last character, all of that character's bytes.
std::string NameErased(const std::string& name);
// The name in the menu's font (Windows-1252): '?' for a character it has no glyph for.
std::string ShownName(const std::string& name);
// "Pilot: NAME", or the name being typed with a cursor after it.
std::string PilotLabel();
// The row chosen: typing starts from the name every recording carries now.
void StartTypingName();
void TakeTypedName(); // what was typed since the last frame, into the name
// Enter: the name every flight recorded from now on carries, asked of
// zephyr.conf in *requests; anything else gives the typing up.
void KeepTypedName(MenuRequests* requests);
void StopTypingName();
