// What the menu's files share: its one record, its pages and their entries.
#pragma once

#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/tape/tape.h"

enum MenuPage { PAGE_MAIN, PAGE_AIDS, PAGE_VIEW, PAGE_FLIGHTS, PAGE_KEYS, PAGE_COUNT };

// What one entry does when it is chosen.
enum EntryAction {
    ACTION_PAGE,  // opens page `value`
    ACTION_KEY,   // the next frame sees key `value` pressed
    ACTION_SOUND, // switches the sound
    ACTION_WATCH, // watches flight `value` of the flights page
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
};
extern MenuRecord g_menu;

// The entries of the page on screen, built afresh from the state they show.
std::vector<MenuEntry> PageEntries();
const char* PageTitle(MenuPage page);
// "2026-05-17 14:03  crash, nose too low" from a recording's file name.
std::string FlightEntryName(const std::string& path);
