// The menu's pages fit the 800 by 600 window in the program's own font: each
// text drawn is measured with the real glyphs (the raster position's advance
// over them), every page with its longest contents.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "flight/aircraft.h"
#include "game/frame.h"
#include "gl_capture.h"
#include "menu/menu.h"
#include "menu/menu_local.h"
#include "platform/scripted/scripted.h"
#include "program_state.h"
#include "replay/flight_folder.h"
#include "replay/replay.h"
#include "render/scene.h"
#include "text_capture.h"

namespace {

const int WINDOW_WIDTH = 800;
const int MARGIN = 8;          // pixels kept clear at the window's edges
const int GLYPH_ASCENT = 13;   // pixels above a text's row that its capitals reach
const int SMALLEST_GAP = 12;   // pixels between a label's end and its state

struct MenuText : ::testing::Test {
    void SetUp() override
    {
        ResetProgramState();
        ASSERT_TRUE(OpenHeadlessGl(800, 600));
        ResizeViewport(800, 600);
    }
    void TearDown() override { ResetProgramState(); }
};

// Pixels the real font advances over `text`.
int TextWidth(unsigned fontBase, const std::string& text)
{
    SetTextRasterPos(1, 300);
    GLfloat start[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, start);
    glListBase(fontBase);
    glCallLists((GLsizei)text.size(), GL_UNSIGNED_BYTE, text.c_str());
    GLfloat end[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, end);
    return (int)(end[0] - start[0]);
}

// Every page at its fullest: twenty flights with the longest verdict, the
// longest notice, every site, a race (whose slow motion says why it is
// refused), the widest pilot's name being typed with the typing's notice.
TEST_F(MenuText, EveryPageFitsTheWindowInTheRealFont)
{
    GLuint realFont = glGenLists(256);
    ASSERT_TRUE(BuildGlyphLists("Arial", 16, 700, 0, 255, realFont)) << "no font to measure with";
    EXPECT_GT(TextWidth(realFont, "Auto-zoom (Z)"), 60) << "the glyphs advance";
    InstallRecordingFont();
    g_raceMode = 1;
    g_menu.open = true;
    for (int i = 0; i < FLIGHTS_KEPT; i++)
        g_menu.flights.push_back("/x/2026-12-31_23-59-59_crash-not-in-landing-field-2.zflight");
    g_menu.sites = {"field", "airfield", "slope", "woods"};
    g_menu.flownSite = "field";
    g_menu.chosenSite = "airfield";
    SetRecordedPilot(std::string(MAX_PILOT_LENGTH, 'W'));
    for (int page = 0; page < PAGE_COUNT; page++) {
        g_menu.page = (MenuPage)page;
        g_menu.selected = 0;
        g_menu.notice = "Land, or press R, first: this flight is being recorded";
        if (page == PAGE_MAIN)
            StartTypingName();
        SCOPED_TRACE(PageTitle(g_menu.page));
        std::vector<DrawnText> texts = CaptureDrawnText(DrawMenu);
        ASSERT_GT(texts.size(), 3u);
        EXPECT_TRUE(ShowsText(texts, PageTitle(g_menu.page)));
        for (const DrawnText& text : texts) {
            int width = TextWidth(realFont, text.text);
            EXPECT_GE(text.x, MARGIN) << text.text;
            EXPECT_LE(text.x + width, WINDOW_WIDTH - MARGIN) << text.text << ": " << width << " pixels";
            EXPECT_GE(text.y - GLYPH_ASCENT, MARGIN) << text.text;
            EXPECT_LE(text.y, 583 - MARGIN + GLYPH_ASCENT / 2) << text.text;
            // Texts on one row (a label and its state) leave a gap between them.
            for (const DrawnText& other : texts) {
                if (other.y == text.y && other.x > text.x) {
                    EXPECT_LE(text.x + width + SMALLEST_GAP, other.x) << text.text << " runs into " << other.text;
                }
            }
        }
        // No two rows of a page touch.
        for (const DrawnText& a : texts)
            for (const DrawnText& b : texts) {
                if (a.y != b.y) {
                    EXPECT_GE(std::abs(a.y - b.y), 17) << a.text << " and " << b.text;
                }
            }
    }
}

// Each row of the key table is on the keys page, as --help words it.
TEST_F(MenuText, TheKeysPageIsTheKeyTable)
{
    InstallRecordingFont();
    g_menu.open = true;
    g_menu.page = PAGE_KEYS;
    std::vector<DrawnText> texts = CaptureDrawnText(DrawMenu);
    for (int row = 0; row < KEY_HELP_ROWS; row++) {
        std::string help = KEY_HELP[row].help;
        EXPECT_TRUE(ShowsText(texts, KEY_HELP[row].keys)) << KEY_HELP[row].keys;
        EXPECT_TRUE(ShowsText(texts, help.substr(0, help.find('\n')))) << help;
    }
    EXPECT_TRUE(ShowsText(texts, "Tab"));
}

// The flights page names each recording by its date and verdict.
TEST_F(MenuText, AFlightIsNamedByItsDateAndVerdict)
{
    EXPECT_EQ(FlightEntryName("/s/2026-05-17_14-03-09_crash-nose-too-low.zflight"), "2026-05-17 14:03   crash, nose too low");
    EXPECT_EQ(FlightEntryName("/s/2026-05-17_14-03-09_nice-landing-2.zflight"), "2026-05-17 14:03   nice landing 2");
    EXPECT_EQ(FlightEntryName("2026-01-02_08-00-00_no-verdict.zflight"), "2026-01-02 08:00   no verdict");
}

} // namespace
