// The key table: every key the program answers to, what it is for, and the
// words --help and the manual page give it. Everything that names a key
// reads it from here.
#include <cstdio>

#include "game/frame.h"
#include "platform/platform.h" // the key codes only

// Two constant tables feed everything here, and nothing changes at run time, so the functions can
// be called in any order. KEY_TABLE is indexed by KeyAction: KeyHeld takes the code at the
// action's place, so a row moved out of the enum's order gives its key to another action, and a
// row left out leaves a zero code at the end without a compile error. KEY_HELP is walked from top
// to bottom by both text builders: KeyHelpText lays it out as aligned plain text, and
// KeyManualText as roff entries whose key names pass through ManualKeys.
const KeyBinding KEY_TABLE[KEY_ACTION_COUNT] = {
    {'L', KEY_FLIES},         {'P', KEY_FLIES},          {'R', KEY_FLIES},
    {VKEY_UP, KEY_FLIES},     {VKEY_DOWN, KEY_FLIES},    {VKEY_LEFT, KEY_FLIES},   {VKEY_RIGHT, KEY_FLIES},
    {'1', KEY_FLIES},         {'2', KEY_FLIES},          {'3', KEY_FLIES},         {'4', KEY_FLIES},
    {'5', KEY_FLIES},         {'A', KEY_FLIES},          {'Q', KEY_FLIES},
    {VKEY_F1, KEY_WATCHES},   {VKEY_F2, KEY_WATCHES},    {VKEY_F3, KEY_WATCHES},
    {'H', KEY_WATCHES},       {'N', KEY_WATCHES},
    {'J', KEY_FLIES},         {'K', KEY_FLIES},
    {'Z', KEY_WATCHES},       {VKEY_PLUS, KEY_WATCHES},  {VKEY_MINUS, KEY_WATCHES},
    {'C', KEY_WATCHES},       {'S', KEY_WATCHES},        {'T', KEY_FLIES},         {'G', KEY_FLIES},
    {'M', KEY_WATCHES},       {'W', KEY_PROGRAM},        {VKEY_TAB, KEY_PROGRAM},   {VKEY_ESCAPE, KEY_PROGRAM},
    {'B', KEY_WATCHES},
};

// A row with no action is the mouse's.
static const KeyAction NO_KEY = KEY_ACTION_COUNT;

// A row covers a run of actions from its first to its last, so KEY_THROTTLE_OFF to
// KEY_THROTTLE_FULL stands for "1 2 3 4 5"; a single key names its action twice. The row order is
// the printed order. The last two texts differ in kind: the help text is plain, while the manual
// text goes out unchanged as roff, so it must carry its own escapes such as "\\-", and none of its
// lines may start with a period.
const KeyHelpRow KEY_HELP[] = {
    {KEY_LAUNCH, KEY_LAUNCH, "L", "launch, or continue after a pause", "launch, or continue after a pause"},
    {KEY_PAUSE, KEY_PAUSE, "P", "pause", "pause"},
    {KEY_RELAUNCH, KEY_RELAUNCH, "R", "re-launch from the start (a new race in race mode)",
     "re\\-launch from the start (a new race in race mode)"},
    {KEY_NOSE_DOWN, KEY_NOSE_UP, "Up / Down arrows", "elevator: nose down / nose up",
     "elevator: nose down, nose up"},
    {KEY_ROLL_LEFT, KEY_ROLL_RIGHT, "Left / Right arrows", "ailerons: roll left / right",
     "ailerons: roll left, roll right"},
    {KEY_THROTTLE_OFF, KEY_THROTTLE_FULL, "1 2 3 4 5",
     "throttle: off, 40, 60, 80, 100 percent (a throttle\nstick takes over again once it moves)",
     "throttle: off, 40, 60, 80, 100 percent"},
    {KEY_TRIM_NOSE_UP, KEY_TRIM_NOSE_DOWN, "A / Q", "trim nose up / nose down", "trim nose up, nose down"},
    {KEY_VIEW_1, KEY_VIEW_3, "F1 F2 F3", "view: by the runway, from the field, from the nose",
     "view: by the runway, from the field, from the nose"},
    {KEY_SHOW_READOUTS, KEY_HIDE_READOUTS, "H / N", "show / hide the readouts",
     "show, hide the readouts (airspeed, altitude, vertical speed, trim)"},
    {KEY_JOYSTICK_STEERING, KEY_KEYBOARD_STEERING, "J / K", "steer with the joystick / with the keyboard",
     "steer with the joystick, with the keyboard"},
    {KEY_AUTO_ZOOM, KEY_AUTO_ZOOM, "Z", "auto-zoom on / off (views 1 and 2)",
     "auto\\-zoom on or off: views 1 and 2 narrow as the model goes away, so that\n"
     "it stays at least 40 pixels across in an 800 by 600 window out to about 700 ft"},
    {KEY_NARROWER, KEY_WIDER, "+ / -", "narrower / wider view by hand, while auto-zoom is off",
     "narrower, wider view by hand (views 1 and 2) while auto\\-zoom is off"},
    {KEY_CLOSE_UP, KEY_CLOSE_UP, "C", "close-up of a distant model on / off",
     "close\\-up on or off: an inset in the top left corner shows the model close\nup whenever it looks small"},
    {KEY_SHADOW, KEY_SHADOW, "S", "the model's shadow on / off",
     "shadow on or off: a soft shadow on the ground under the model, fading with height"},
    {KEY_TRAINER, KEY_TRAINER, "T", "trainer on / off: wings level themselves, flare cue",
     "trainer on or off: the wings level themselves when the roll keys are let go,\n"
     "the bank stays within 45 degrees and the pitch within 30, and with the engine\n"
     "off \"FLARE: hold Down\" shows, with two low pips, when to hold Down for the landing"},
    {KEY_SLOW_MOTION, KEY_SLOW_MOTION, "G", "slow motion (half speed) on / off; not in a race",
     "slow motion on or off: the flight at half speed; refused in the race"},
    {KEY_SOUND, KEY_SOUND, "M", "sound off / on", "sound off or on"},
    {KEY_WATCH_AGAIN, KEY_WATCH_AGAIN, "W",
     "once a flight is over: watch it again (F1-F3 views,\nP pause, Up / Down speed, R or L end the replay)",
     "once a flight is over, watch it again from its launch: \"REPLAY\" and its\n"
     "speed show at the top; F1, F2 and F3 change the view, P pauses, Up and Down\n"
     "change the speed (quarter, half, normal, double), W starts it again, and R or\n"
     "L end the replay and then do what they always do"},
    {KEY_MENU, KEY_MENU, "Tab", "the menu (pauses): aids, view, mode, flights, keys",
     "the menu, drawn over the paused flight (L goes on, as after P): the aids and\n"
     "the sound with their state, the view, the flying mode, the last recorded\n"
     "flights to watch, the controls, the site and these keys. The arrow keys and\n"
     "Enter, a game pad's stick or d\\-pad with A and B, or a transmitter's sticks\n"
     "(elevator to step, aileron right to choose, left to go back) drive it; Tab\n"
     "again, or Back, closes it"},
    {KEY_QUIT, KEY_QUIT, "Escape", "quit", "quit"},
    {KEY_GHOST, KEY_GHOST, "B", "racing, the ghost of your best race on / off",
     "racing, the ghost on or off: a second model, translucent and light blue, flies\n"
     "your best race beside you in step with the race clock"},
    {NO_KEY, NO_KEY, "left mouse button", "wireframe on / off", "wireframe on or off"},
};
// Taken from the array itself, so a new row needs no count changed.
const int KEY_HELP_ROWS = sizeof KEY_HELP / sizeof KEY_HELP[0];

// The longest key names, "Left / Right arrows", take 19 characters, which leaves two blanks before
// the words.
static const int HELP_KEYS_WIDTH = 21; // the column the words start in, after two spaces

std::string KeyHelpText()
{
    std::string text;
    for (const KeyHelpRow& row : KEY_HELP) {
        char keys[64];
        // The star takes the pad width from HELP_KEYS_WIDTH. Longer names would not be cut to 21
        // but would push their words out of the column.
        snprintf(keys, sizeof keys, "  %-*s", HELP_KEYS_WIDTH, row.keys);
        text += keys;
        // Copied one character at a time so that a line break inside the text can be followed by
        // its indent.
        for (const char* c = row.help; *c; c++) {
            text += *c;
            // A continued line starts under the first one's words, after 2 + 21 = 23 spaces. The
            // row's closing line break is added after the loop and so gets no indent.
            if (*c == '\n')
                text += std::string(2 + HELP_KEYS_WIDTH, ' ');
        }
        text += '\n';
    }
    return text;
}

// The pilot's names of the keys in roff: the words between the keys in roman.
static std::string ManualKeys(const char* keys)
{
    std::string text;
    for (const char* c = keys; *c; c++) {
        // The tests stop at the first mismatch, so a space at the end of the string never leads to
        // a read past its terminator.
        if (c[0] == ' ' && c[1] == '/' && c[2] == ' ') {
            // The names are set bold by the caller's .B; \fR turns to roman for the comma and \fP
            // goes back to bold, so "A / Q" becomes "A\fR, \fPQ".
            text += "\\fR, \\fP";
            // With the loop's own step this passes all three characters of the separator.
            c += 2;
        } else if (*c == '-' || *c == '+') {
            // A bare "-" is a hyphen to roff, and "\-" gives the minus sign that is on the key. "+
            // / -" comes out as "+\fR, \fP\-".
            text += *c == '-' ? "\\-" : "+";
        } else {
            text += *c;
        }
    }
    return text;
}

std::string KeyManualText()
{
    std::string text;
    for (int i = 0; i < KEY_HELP_ROWS; i++) {
        const KeyHelpRow& row = KEY_HELP[i];
        // The indent of 12 is given once; each later .TP without a number keeps the one before it.
        text += i == 0 ? ".TP 12\n" : ".TP\n";
        // .TP takes the next line as the entry's tag and what follows as its body, so the line
        // break after the keys is what separates the two. The one after the manual text puts the
        // next .TP at the start of a line, where roff looks for requests.
        text += ".B " + ManualKeys(row.keys) + "\n" + row.manual + "\n";
    }
    return text;
}
