// The controls page drawn over the scene: a dark panel, the screen's lines
// and entries, each axis of a device being set up as a live bar, and the
// rates' curves with the stick where it is now.
#include <GL/gl.h>

#include <algorithm>

#include "radio/radio_local.h"
#include "render/scene.h"

// Text positions as DrawScreenText takes them; the page is laid out for an
// 800 by 600 window.
static const int LEFT = 40;
static const int TITLE_Y = 40;
static const int FIRST_LINE_Y = 72;
static const int ROW = 20;
static const int NOTICE_Y = 550; // two rows at most: a path to joystick.ini may take them
static const size_t LINE_CHARACTERS = 90; // at about 7 pixels a letter, well inside 760
static const int TEXT_TOP_ROW = 583;      // the window row of text position 0, counted from the bottom
// Dark enough that the scene's own texts, the launch prompt among them, do not read through.
static const float PANEL_ALPHA = 0.88f;

// Bars: 65536 readings over 512 pixels.
static const int BAR_X = 130, BAR_WIDTH = 512, BAR_HEIGHT = 12;
static const size_t MOST_BARS = 12;
// The rates' curves: a square each, its sides the stick's travel and the
// control's, both from -1 to 1.
static const int CURVE_SIDE = 150;
static const int CURVE_Y = 330; // text position of the squares' top
static const int CURVE_X[2] = {LEFT + 40, LEFT + 300};

struct Colour {
    float r, g, b;
};
static const Colour WHITE = {1, 1, 1}, SELECTED = {1, 0.9f, 0.2f}, FINE = {0.55f, 1, 0.55f},
                    FAULT = {1, 0.5f, 0.4f}, WAITING = {0.75f, 0.75f, 0.75f}, BAR = {0.4f, 0.7f, 1},
                    TRAVEL = {0.35f, 0.35f, 0.45f};

std::vector<std::string> WrapText(const std::string& text, size_t characters)
{
    std::vector<std::string> lines;
    std::string rest = text;
    while (rest.size() > characters) {
        size_t cut = rest.rfind(' ', characters);
        if (cut == std::string::npos || cut == 0)
            cut = characters;
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(cut < rest.size() && rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
    return lines;
}

static void Text(int x, int y, const Colour& colour, const std::string& text)
{
    glColor3f(colour.r, colour.g, colour.b); // the raster position takes the colour
    DrawScreenText(x, y, "%s", text.c_str());
}

// Wrapped lines from *y on, *y left under them.
static void Lines(int* y, const Colour& colour, const std::string& text, int indent = 0)
{
    for (const std::string& line : WrapText(text, LINE_CHARACTERS - indent / 10)) {
        Text(LEFT + indent, *y, colour, line);
        *y += ROW;
    }
}

// A box in text positions: left, top, width and height in pixels.
static void Box(int x, int y, int width, int height, const Colour& colour, float alpha = 1)
{
    glColor4f(colour.r, colour.g, colour.b, alpha);
    int top = TEXT_TOP_ROW - y, left = x - 1;
    glBegin(GL_QUADS);
    glVertex2i(left, top);
    glVertex2i(left + width, top);
    glVertex2i(left + width, top - height);
    glVertex2i(left, top - height);
    glEnd();
}

static int BarPixel(int reading) { return BAR_X + (reading - AXIS_READING_MIN) * BAR_WIDTH / 65536; }

// Each axis as it reads now from the middle; in the first step, the travel
// seen so far behind it.
static void Bars(const ControlsPage& page, int* y)
{
    const SetUp& setUp = page.setUp;
    if (setUp.device < 0 || setUp.device >= (int)page.devices.size())
        return;
    const std::vector<int>& axes = page.devices[setUp.device].axes;
    for (size_t axis = 0; axis < axes.size() && axis < MOST_BARS; axis++) {
        Text(LEFT, *y, WHITE, "Axis " + std::to_string(axis));
        int barTop = *y - BAR_HEIGHT;
        Box(BAR_X, barTop, BAR_WIDTH, BAR_HEIGHT, TRAVEL, 0.5f);
        if (setUp.step == STEP_TRAVEL && axis < setUp.moves.low.size()) {
            int low = BarPixel(setUp.moves.low[axis]), high = BarPixel(setUp.moves.high[axis]);
            Box(low, barTop, std::max(1, high - low), BAR_HEIGHT, TRAVEL);
        }
        int middle = BarPixel(0), now = BarPixel(axes[axis]);
        Box(std::min(middle, now), barTop + 3, std::max(2, std::abs(now - middle)), BAR_HEIGHT - 6, BAR);
        *y += ROW;
    }
}

static void Curve(const ControlsPage& page, int stick)
{
    const JoystickAxis& axis = stick == 0 ? page.rates.aileron : page.rates.elevator;
    double deadZone = page.rates.padMode ? PAD_STICK_DEAD_ZONE : STICK_DEAD_ZONE;
    int x = CURVE_X[stick], top = CURVE_Y;
    Text(x, top - 6, WHITE, stick == 0 ? "Aileron" : "Elevator");
    Box(x, top, CURVE_SIDE, CURVE_SIDE, TRAVEL, 0.5f);
    double half = CURVE_SIDE / 2.0;
    double centreX = x - 1 + half, centreY = TEXT_TOP_ROW - top - half;
    // The stick's travel, right or back positive, against the control's.
    auto point = [&](double share, double deflection) {
        glVertex2d(centreX + share * half, centreY + deflection * half);
    };
    glColor3f(BAR.r, BAR.g, BAR.b);
    glBegin(GL_LINE_STRIP);
    const int STEPS = 100;
    for (int step = -STEPS; step <= STEPS; step++) {
        double share = (double)step / STEPS;
        double reading = axis.rest + share * (share >= 0 ? axis.maximum - axis.rest : axis.rest - axis.minimum);
        if (axis.reversed)
            reading = axis.rest - (reading - axis.rest);
        point(share, StickDeflection(axis, (int)reading, deadZone));
    }
    glEnd();
    if (axis.axis < 0 || axis.axis >= WATCHED_AXES || !page.watch.seen[axis.axis])
        return;
    int reading = page.watch.last[axis.axis];
    double travel = reading >= axis.rest ? axis.maximum - axis.rest : axis.rest - axis.minimum;
    double share = std::max(-1.0, std::min(1.0, (reading - axis.rest) / travel));
    glColor3f(SELECTED.r, SELECTED.g, SELECTED.b);
    glPointSize(7);
    glBegin(GL_POINTS);
    point(axis.reversed ? -share : share, StickDeflection(axis, reading, deadZone));
    glEnd();
}

static const Colour& ColourOf(const HealthLine& line)
{
    return line.state == HEALTH_FINE ? FINE : line.state == HEALTH_FAULT ? FAULT : WAITING;
}

static std::string Named(const std::string& name) { return name.empty() ? "(no name)" : name; }

static std::string Title(const ControlsPage& page)
{
    std::string flown = page.flown >= 0 ? Named(page.devices[page.flown].name) : std::string();
    switch (page.screen) {
    case SCREEN_DEVICES:
        return "Controls";
    case SCREEN_PAD_MODE:
    case SCREEN_STEP:
    case SCREEN_FOUND:
        return "Set up " + Named(page.setUp.name);
    case SCREEN_RATES:
        return "Rates and expo: " + flown;
    case SCREEN_HEALTH:
        return "Radio health: " + flown;
    }
    return "";
}

static void Body(const ControlsPage& page, int* y)
{
    switch (page.screen) {
    case SCREEN_DEVICES:
        if (page.devices.empty())
            Lines(y, WHITE, "No joystick is attached: the keys fly.");
        for (size_t index = 0; index < page.devices.size(); index++) {
            const AttachedDevice& device = page.devices[index];
            Lines(y, WHITE,
                  "Joystick " + std::to_string(index) + ": " + Named(device.name) + ", " +
                      std::to_string(device.axes.size()) + " axes" + (device.gamePad ? ", a game pad" : "") +
                      ((int)index == page.flown ? " (Zephyr flies with this one)" : ""));
        }
        if (page.flown >= 0)
            Lines(y, WHITE, "It flies with " + DescribeControls(page.flownSetup.setup) + "; J steers with it.");
        break;
    case SCREEN_PAD_MODE:
        Lines(y, WHITE, "It is a game pad, which flies without calibration. Which sticks fly which controls?");
        break;
    case SCREEN_STEP:
        Lines(y, WHITE, StepInstruction(page.setUp.step));
        *y += ROW / 2;
        Bars(page, y);
        break;
    case SCREEN_FOUND:
        if (!page.setUp.problem.empty()) {
            Lines(y, FAULT, page.setUp.problem + " Nothing saved.");
            break;
        }
        Lines(y, WHITE, "Found:");
        for (const std::string& line : DescribeFound(page.setUp.found))
            Lines(y, WHITE, line, 20);
        break;
    case SCREEN_RATES:
        Lines(y, WHITE, "Left and right change the chosen one; it is saved to joystick.ini on the way back.");
        break;
    case SCREEN_HEALTH: {
        Lines(y, WHITE, "Move the sticks about briskly and to every end, then let go of them.");
        *y += ROW / 2;
        const RadioHealth& health = page.health;
        const HealthLine* lines[] = {&health.rate,      &health.jitter,    &health.noise[0], &health.noise[1],
                                     &health.travel[0], &health.travel[1], &health.delay};
        for (const HealthLine* line : lines)
            Lines(y, ColourOf(*line), line->text);
        break;
    }
    }
}

void DrawControlsPage()
{
    const ControlsPage& page = g_controlsPage;
    if (!page.open)
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    Box(LEFT - 20, TITLE_Y - 24, 800 - 2 * (LEFT - 20), NOTICE_Y + ROW - TITLE_Y + 34, {0, 0, 0}, PANEL_ALPHA);

    Text(LEFT, TITLE_Y, WHITE, Title(page));
    int y = FIRST_LINE_Y;
    Body(page, &y);
    y += ROW / 2;
    std::vector<ControlsPageEntry> entries = ControlsPageEntries(page);
    for (size_t index = 0; index < entries.size(); index++) {
        bool chosen = (int)index == page.selected;
        Text(LEFT, y, chosen ? SELECTED : WHITE, (chosen ? "> " : "  ") + entries[index].label);
        y += ROW;
    }
    if (page.screen == SCREEN_RATES) {
        Curve(page, 0);
        Curve(page, 1);
    }
    if (!page.notice.empty()) {
        int noticeY = NOTICE_Y;
        Lines(&noticeY, WHITE, page.notice);
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
