// The key table: every key the program answers to is listed once for --help
// and the manual page, no two actions share a key, and a replay leaves to
// the watcher exactly the keys that only change what is seen.
#include <gtest/gtest.h>

#include <set>

#include "game/frame.h"
#include "platform/platform.h"

namespace {

TEST(KeyTable, EveryActionIsInOneHelpRowInTableOrder)
{
    int next = 0;
    for (int row = 0; row < KEY_HELP_ROWS; row++) {
        const KeyHelpRow& help = KEY_HELP[row];
        if (help.first == KEY_ACTION_COUNT)
            continue; // the mouse's row
        EXPECT_EQ(help.first, next) << help.keys;
        EXPECT_LE(help.first, help.last) << help.keys;
        next = help.last + 1;
    }
    EXPECT_EQ(next, KEY_ACTION_COUNT);
}

TEST(KeyTable, NoTwoActionsShareAKeyAndEveryKeyIsTaped)
{
    std::set<int> codes;
    for (const KeyBinding& key : KEY_TABLE) {
        EXPECT_TRUE(codes.insert(key.code).second) << "code " << key.code;
        EXPECT_LT(key.code, 128) << "the tape keeps keys 0 to 127";
    }
}

TEST(KeyTable, TheWatcherKeepsTheViewReadoutSeeingAidSoundAndGhostKeys)
{
    std::set<int> watching;
    for (const KeyBinding& key : KEY_TABLE)
        if (key.use == KEY_WATCHES)
            watching.insert(key.code);
    EXPECT_EQ(watching, (std::set<int>{VKEY_F1, VKEY_F2, VKEY_F3, 'H', 'N', 'Z', 'C', 'S', VKEY_PLUS, VKEY_MINUS, 'M', 'B'}));
}

TEST(KeyTable, HelpAndManualNameEveryRow)
{
    std::string help = KeyHelpText(), manual = KeyManualText();
    EXPECT_NE(help.find("  L                    launch, or continue after a pause\n"), std::string::npos);
    EXPECT_NE(help.find("  1 2 3 4 5            throttle: off, 40, 60, 80, 100 percent (a throttle\n"
                        "                       stick takes over again once it moves)\n"),
              std::string::npos);
    EXPECT_NE(manual.find(".TP 12\n.B L\nlaunch, or continue after a pause\n.TP\n.B P\n"), std::string::npos);
    EXPECT_NE(manual.find(".B +\\fR, \\fP\\-\n"), std::string::npos);
    for (int row = 0; row < KEY_HELP_ROWS; row++)
        EXPECT_NE(manual.find(KEY_HELP[row].manual), std::string::npos) << KEY_HELP[row].keys;
}

} // namespace
