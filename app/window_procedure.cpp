// The window procedure: the few messages the program reacts to between
// frames. Every message then gets the default handling too.
#include <GL/gl.h>

#include "app/shell.h"
#include "game/frame.h"
#include "menu/menu.h"
#include "render/scene.h"

intptr_t MainWindowProc(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    switch (id) {
    case MSG_SIZE:
        // Full screen keeps the 800 by 600 viewport set at context creation.
        if (!g_fullScreen)
            ResizeViewport((int)(lParam & 0xFFFF), (int)((lParam >> 16) & 0xFFFF));
        break;
    case MSG_PAINT:
        break; // frames are drawn by the main loop only
    case MSG_CLOSE:
        PostQuit(0);
        break;
    case MSG_KEYDOWN:
        if (wParam == (uintptr_t)KeyCode(KEY_QUIT))
            PostQuit(0);
        // A switch, not a held key: one press, one change, however long it is
        // held; while the menu takes a typed name, M is a letter of it.
        if (wParam == (uintptr_t)KeyCode(KEY_SOUND) && !(lParam & KEY_WAS_DOWN) && !MenuTakesTyping())
            ToggleSound();
        break;
    case MSG_LBUTTONDOWN:
        g_fillPolygons = !g_fillPolygons;
        glPolygonMode(GL_FRONT_AND_BACK, g_fillPolygons ? GL_FILL : GL_LINE);
        break;
    default:
        NoteMenuDevice(id, wParam, lParam);
        ApplyDeviceMessage(id, lParam);
        break;
    }
    return DefaultWindowProcedure(window, id, wParam, lParam);
}
