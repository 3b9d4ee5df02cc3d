// The menu drawn over the scene: the scene darkened, the page's title, its
// entries with their states beside them, the chosen one marked, and at the
// foot the menu's own keys, or a notice when a choice has something to say.
// Laid out for the 800 by 600 window in the program's own font.
#include <GL/gl.h>

#include "menu/menu_local.h"
#include "radio/radio.h"
#include "render/scene.h"

static const float SHADE = 0.8f; // how much of the scene the menu darkens
static const int TITLE_Y = 35;
// Below the launch prompt's row (y 90), which the scene draws under the menu.
static const int FIRST_ENTRY_Y = 122;
static const int ENTRY_SPACING = 20;
static const int KEYS_SPACING = 18; // the keys page's rows are many
static const int MARK_X = 60;
static const int LABEL_X = 80;
static const int STATE_X = 480;
static const int KEYS_WORDS_X = 260;
static const int FOOT_Y = 575;
static const char* const FOOT = "Up / Down, Enter, Left: back, Tab: close    (L flies on)";

static void DarkenScene()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, SHADE);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
    glDisable(GL_BLEND);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DrawMenu()
{
    if (!g_menu.open)
        return;
    if (ControlsPageOpen()) {
        DrawControlsPage();
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    DarkenScene();

    glColor3f(1, 1, 1);
    DrawScreenText(LABEL_X, TITLE_Y, "%s", PageTitle(g_menu.page));
    bool keys = g_menu.page == PAGE_KEYS;
    int spacing = keys ? KEYS_SPACING : ENTRY_SPACING;
    int stateX = keys ? KEYS_WORDS_X : STATE_X;
    std::vector<MenuEntry> entries = PageEntries();
    for (int i = 0; i < (int)entries.size(); i++) {
        const MenuEntry& entry = entries[i];
        int y = FIRST_ENTRY_Y + i * spacing;
        bool selected = i == g_menu.selected;
        if (selected)
            glColor3f(1, 0.85f, 0.2f);
        else if (entry.action == ACTION_NONE && !keys)
            glColor3f(0.7f, 0.7f, 0.7f);
        else
            glColor3f(1, 1, 1);
        if (selected)
            DrawScreenText(MARK_X, y, ">");
        DrawScreenText(LABEL_X, y, "%s", entry.label.c_str());
        if (!entry.state.empty())
            DrawScreenText(stateX, y, "%s", entry.state.c_str());
    }
    // A notice takes the foot's row until the page changes.
    if (g_menu.notice.empty())
        glColor3f(0.7f, 0.7f, 0.7f);
    else
        glColor3f(1, 0.85f, 0.2f);
    DrawScreenText(LABEL_X, FOOT_Y, "%s", g_menu.notice.empty() ? FOOT : g_menu.notice.c_str());
    glPopAttrib();
}
