// The menu: Tab opens it over the paused flight, and every choice it offers
// is one the keys and files already hold. It is drawn and read in one pass a
// frame, and its whole state is one small record. While it is open it holds
// the keyboard: the frame sees only the keys the menu presses for a choice
// (P when it opens, Z for auto-zoom, F2 for the view, ...), so a choice
// changes exactly what its key changes, is recorded as that key, and a key
// and the menu can never disagree. Closed, it hands the frame nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct HeldKeys;

// What the program around the menu holds, which the menu shows.
struct MenuSurroundings {
    bool soundOn;        // the sound is heard: what M switches
    WindowHandle window; // whose joystick the controls page captures again after a set-up
};
// What the menu asks of the program for the frame about to run.
struct MenuRequests {
    const HeldKeys* keys; // the keys the frame sees instead of the keyboard's; null while closed
    bool switchSound;     // switch the sound, as M does
    std::string site;     // a site chosen in the menu, for zephyr.conf; empty for none
    bool pilotNamed;      // a pilot's name was kept in the menu, for zephyr.conf
    std::string pilot;    // that name; empty for none
};

// Main loop, before each live frame (never during a replay): Tab and the
// menu's keys (arrows, Enter), and what the sticks and a pad's buttons
// brought since the last frame.
MenuRequests UpdateMenu(const MenuSurroundings& surroundings);
// Window procedure, for every joystick position and pad button as it comes:
// the menu reads the flying stick and a pad's buttons (the flight still gets
// the positions).
void NoteMenuDevice(uint32_t id, uintptr_t wParam, intptr_t lParam);
// The frame's owner, after the frame's drawing and before the swap: the menu
// over the scene while it is open, leaving the GL state as it found it.
void DrawMenu();
bool MenuOpen();
// The pilot's name is being typed in the menu: every key but Escape is its.
bool MenuTakesTyping();
// Closed, on its first page, with nothing pending, as at program start.
void ForgetMenu();

