// The README's recipes flown by a pilot that sees only what the screen shows,
// so that a rate measured here is a rate a person could reach.
//
// The program is the real one, as in readme_pilot.cpp: its start-up in the
// data folder, then the main loop's frame through the scripted platform with
// real OpenGL, at 60 frames a second or uncapped (105 to 380). What the pilot
// knows comes from the pixels of the frames a 60 Hz display shows:
// - the readouts and the texts are read off the picture by matching the
//   program's own font, glyph by glyph, at the places the screen keeps them;
// - the model's bank, heading and distance are judged from its drawn shape:
//   the shape of the model (which the pilot knows, as an owner knows his
//   model) is fitted to the silhouette on the screen, and the judgement is
//   blurred the smaller the silhouette is; the distance is judged from the
//   size with an error of 8 % (one standard deviation, drifting slowly);
// - where the model is over the field is that distance along the direction
//   the eye looks (the view's own direction, as a person standing at the eye
//   point knows where he looks), with a degree of error.
// The silhouette is told from the scenery behind it by the depth of its
// pixels, as a person tells it by its colour and motion; no depth is used as
// a distance. Keys come 150 to 350 ms after what the pilot reacts to, taps
// are held 100 to 150 ms, holds within 20 % of what the pilot means; each try
// is seeded, so a run repeats.
//
//   cmake --build build -j4 --target zephyr_seeing_pilot zephyr_data
//   build/bench/zephyr_seeing_pilot build/data                 # every recipe, 20 tries at each rate
//   build/bench/zephyr_seeing_pilot build/data circuit 30
//   build/bench/zephyr_seeing_pilot build/data trainer-circuit 20 rate=0
// NAME=VALUE arguments after the tries: rate=0 only 60 frames a second,
// rate=1 only uncapped; require=N exit status 1 unless N tries land at each.
// ZEPHYR_PILOT_TRACE set: what the pilot judged against the truth, twice a
// second, on standard error (the truth is printed, never used).
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "aids/aids.h"
#include "app/shell.h"
#include "flight/aircraft.h"
#include "game/frame.h"
#include "platform/scripted/scripted.h"
#include "render/scene.h"

static const int WORKERS = 6;
static const int DEFAULT_TRIES = 20;
static const int WIDTH = 800, HEIGHT = 600;

// ---- The program, frame by frame, at the pilot's wall time.

enum FrameRate { SIXTY, UNCAPPED };

struct HeldKey {
    int key;
    double from, to; // ms of wall time: held in the frames polled in [from, to)
};

static FrameRate s_rate;
static std::mt19937 s_random;
static double s_wallMs;
static double s_secondStartMs = -1e9;
static double s_baseFrameMs, s_frameMs;
static std::vector<HeldKey> s_keys;
static const double DISPLAY_REFRESH_MS = 1000.0 / 60;
static double s_lastLookMs = -1e9;
static bool s_looked; // the last frame was one the pilot saw
static bool s_trace;
static std::vector<unsigned char> s_picture(WIDTH * HEIGHT * 3); // RGB, bottom row first

static double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(s_random); }
static double Normal() { return std::normal_distribution<double>(0, 1)(s_random); }

// Uncapped, each try at its own rate of 105 to 380 frames a second, drifting
// by up to 10 % a second, each frame within 20 % of its second's mean.
static double NextFrameMs()
{
    if (s_rate == SIXTY)
        return 1000.0 / 60;
    if (s_baseFrameMs == 0)
        s_baseFrameMs = 1000.0 / Uniform(105, 380);
    if (s_wallMs - s_secondStartMs >= 1000) {
        s_secondStartMs = s_wallMs;
        s_frameMs = s_baseFrameMs * Uniform(0.9, 1.1);
    }
    return s_frameMs * Uniform(0.8, 1.2);
}

static void RunWindowFrame()
{
    if (const char* title = RunFrame({nullptr, true, false}).title)
        SetWindowTitle(g_window, title);
}

static void See(); // what the pilot makes of a frame it looks at

static const Vector3 EYE(280, 35, 225); // view 1's eye point, where the pilot stands
// The direction the eye looks as the frame is drawn: where the view, which
// follows the model, has turned to; the model may lie a frame's flight from it.
static Vector3 s_lookDirection(1, 0, 0);
static Vector3 LookDirection() { return s_lookDirection; }


static void FlyFrame()
{
    s_wallMs += NextFrameMs();
    SetClockMilliseconds((uint32_t)s_wallMs);
    ReleaseAllKeys();
    for (const HeldKey& held : s_keys)
        if (s_wallMs >= held.from && s_wallMs < held.to)
            HoldKey(held.key, true);
    s_looked = s_wallMs - s_lastLookMs >= DISPLAY_REFRESH_MS - 0.5;
    if (!s_looked) {
        // Nobody sees this frame: drawn into one pixel, since the software
        // rasteriser's time for a whole window would dwarf the flight's.
        glViewport(0, 0, 1, 1);
        RunWindowFrame();
        glViewport(0, 0, g_clientRect.right, g_clientRect.bottom);
        return;
    }
    s_lastLookMs = s_wallMs;
    s_lookDirection = Normalize(g_aircraft.position - EYE);
    RunWindowFrame();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, s_picture.data());
    See();
}

// ---- Reading text off the picture with the program's own font.

struct Glyph {
    int code;
    int advance;
    std::vector<std::pair<int, int>> on, off; // pixels from the baseline origin, within its cell
};
static std::vector<Glyph> s_glyphs;
static int s_spaceAdvance = 4;

// Draws each printable character alone on black and keeps its pixels.
static void LearnFont()
{
    const int X = 100, Y = 300; // text position; the baseline origin is window pixel (X - 1, 583 - Y)
    const int ox = X - 1, oy = 583 - Y, LEFT = 4, RIGHT = 24, BELOW = 6, ABOVE = 18;
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 1);
    std::vector<unsigned char> cell((LEFT + RIGHT) * (BELOW + ABOVE) * 3);
    for (int code = 32; code < 127; code++) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        char text[2] = {(char)code, 0};
        DrawScreenText(X, Y, "%s", text);
        GLfloat raster[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        glEnable(GL_TEXTURE_2D);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(ox - LEFT, oy - BELOW, LEFT + RIGHT, BELOW + ABOVE, GL_RGB, GL_UNSIGNED_BYTE, cell.data());
        Glyph glyph{code, (int)std::lround(raster[0]) - ox, {}, {}};
        auto lit = [&](int column, int row) { return cell[(row * (LEFT + RIGHT) + column) * 3] > 128; };
        int left = LEFT + RIGHT, right = -1, bottom = BELOW + ABOVE, top = -1;
        for (int row = 0; row < BELOW + ABOVE; row++)
            for (int column = 0; column < LEFT + RIGHT; column++)
                if (lit(column, row)) {
                    glyph.on.push_back({column - LEFT, row - BELOW});
                    left = std::min(left, column), right = std::max(right, column);
                    bottom = std::min(bottom, row), top = std::max(top, row);
                }
        // What must stay dark: the rest of the glyph's own box, which a
        // glyph that is part of another leaves lit.
        for (int row = bottom; row <= top; row++)
            for (int column = left; column <= right; column++)
                if (!lit(column, row))
                    glyph.off.push_back({column - LEFT, row - BELOW});
        if (code == ' ')
            s_spaceAdvance = glyph.advance;
        else if (!glyph.on.empty())
            s_glyphs.push_back(glyph);
    }
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    // The longest glyph first: a glyph that is part of another never wins over it.
    // Glyphs alike stay side by side.
    std::sort(s_glyphs.begin(), s_glyphs.end(), [](const Glyph& a, const Glyph& b) {
        return a.on.size() != b.on.size() ? a.on.size() > b.on.size() : a.on < b.on;
    });
}

static bool WhiteAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
        return false;
    const unsigned char* p = &s_picture[(y * WIDTH + x) * 3];
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// The glyph drawn with its baseline origin at window pixel (x, y), or null.
// Where two glyphs look alike (I and l), the one the text before it makes
// likelier: upper case first in a text and after a capital, else lower case.
static const Glyph* GlyphAt(int x, int y, char before = 0)
{
    const Glyph* found = nullptr;
    for (const Glyph& glyph : s_glyphs) {
        if (found && glyph.on != found->on)
            break;
        bool all = std::all_of(glyph.on.begin(), glyph.on.end(),
                               [&](const std::pair<int, int>& at) { return WhiteAt(x + at.first, y + at.second); });
        if (!all)
            continue;
        long strays = std::count_if(glyph.off.begin(), glyph.off.end(),
                                    [&](const std::pair<int, int>& at) { return WhiteAt(x + at.first, y + at.second); });
        if (strays > 1)
            continue;
        if (!found || (before && !std::isupper((unsigned char)before) && std::islower(glyph.code)))
            found = &glyph;
    }
    return found;
}

// The text drawn at a text position as DrawScreenText takes it, "" when none.
static std::string ReadText(int textX, int textY)
{
    int x = textX - 1, y = 583 - textY;
    std::string text;
    for (;;) {
        char before = text.empty() ? 0 : text.back();
        const Glyph* glyph = GlyphAt(x, y, before);
        if (!glyph && !text.empty() && (glyph = GlyphAt(x + s_spaceAdvance, y, before))) {
            text += ' ';
            x += s_spaceAdvance;
        }
        if (!glyph || text.size() > 60)
            return text;
        text += (char)glyph->code;
        x += glyph->advance;
    }
}

static double Reading(int x, int y)
{
    std::string text = ReadText(x, y);
    return text.empty() ? NAN : std::atof(text.c_str());
}

// ---- Judging the model from its drawn shape.

static const double NEAR_FT = 4, FAR_FT = 4000, FIELD_OF_VIEW = 45;
// The model as its owner knows it: the body points (nose +x, top +y, right
// wing +z) and its faces, as the program's model is drawn.
static const Vector3 MODEL_POINTS[11] = {
    Vector3(1.3f, 0, 0),        Vector3(0, 0, 2),          Vector3(-0.85f, 0, 2.05f), Vector3(-0.75f, 0, 0),
    Vector3(-0.85f, 0, -2.05f), Vector3(0, 0, -2),         Vector3(0.75f, 0.4f, 0),   Vector3(0, 0.15f, 0),
    Vector3(-1.25f, 0.5f, 0),   Vector3(-1.25f, -0.05f, 0), Vector3(0, 0, 0),
};
static const int MODEL_TRIANGLES[][3] = {
    {0, 1, 6}, {5, 0, 6},                  // upper nose
    {6, 3, 4}, {6, 4, 5}, {6, 1, 2}, {6, 2, 3}, // upper rear
    {7, 8, 9}, {7, 9, 10},                 // fin
    {0, 5, 4}, {0, 4, 3}, {0, 1, 2}, {0, 2, 3}, // underside
};

struct Attitude {
    double heading, pitch, bank; // degrees: heading from +x towards +z, nose up, right wing down
    double distance;             // ft from the eye
    double offsetX = 0, offsetY = 0; // pixels of the reference point from the middle of the screen
};

struct Seen {
    bool model;          // a silhouette was found
    double spanPixels;   // its largest extent on the screen
    Attitude fitted;     // the shape's best fit
    double bank, heading, distance; // as judged: the fit with a person's blur
    double x, z;         // ft, where that puts it over the field
    double rollRate;     // degrees/s, from the bank judged over the last looks
    double groundSpeed, track; // ft/s and degrees, from the places judged over the last half second
    double airspeed, altitude, climb; // the readouts, NAN while not shown
    std::string verdict, cue;         // the texts at the verdict's and the cue's places
    std::string lesson;               // a lesson's result, where the course shows it
};
static Seen s_seen;


struct Camera2D {
    Vector3 forward, side, up;
    double scale; // pixels per unit of tangent
};
static Camera2D CameraAlong(const Vector3& direction)
{
    Camera2D camera;
    camera.forward = direction;
    camera.side = Normalize(Cross(direction, Vector3(0, 1, 0)));
    camera.up = Cross(camera.side, direction);
    camera.scale = (HEIGHT / 2) / std::tan(FIELD_OF_VIEW / 2 / (double)DEGREES_PER_RADIAN);
    return camera;
}

// Window pixels of the model's points for an attitude, the camera along `direction`.
static void ProjectModel(const Attitude& a, const Camera2D& camera, double px[11], double py[11])
{
    double h = a.heading / (double)DEGREES_PER_RADIAN, p = a.pitch / (double)DEGREES_PER_RADIAN,
           b = a.bank / (double)DEGREES_PER_RADIAN;
    Vector3 nose((float)(std::cos(p) * std::cos(h)), (float)std::sin(p), (float)(std::cos(p) * std::sin(h)));
    Vector3 levelWing((float)-std::sin(h), 0, (float)std::cos(h));
    Vector3 levelUp = Cross(levelWing, nose);
    Vector3 wing = levelWing * (float)std::cos(b) - levelUp * (float)std::sin(b);
    Vector3 up = levelUp * (float)std::cos(b) + levelWing * (float)std::sin(b);
    Vector3 centre = camera.forward * (float)a.distance;
    for (int i = 0; i < 11; i++) {
        const Vector3& m = MODEL_POINTS[i];
        Vector3 v = centre + nose * m.x + up * m.y + wing * m.z;
        double depth = Dot(v, camera.forward);
        px[i] = WIDTH / 2.0 + a.offsetX + Dot(v, camera.side) / depth * camera.scale;
        py[i] = HEIGHT / 2.0 + a.offsetY + Dot(v, camera.up) / depth * camera.scale;
    }
}

// The silhouette on a grid of cells over the screen, fractions of each cell covered.
struct Grid {
    int x0, y0, cell, columns, rows;
    std::vector<float> covered;
};

static bool InTriangle(double x, double y, const double* px, const double* py, const int* t)
{
    double d1 = (x - px[t[1]]) * (py[t[0]] - py[t[1]]) - (px[t[0]] - px[t[1]]) * (y - py[t[1]]);
    double d2 = (x - px[t[2]]) * (py[t[1]] - py[t[2]]) - (px[t[1]] - px[t[2]]) * (y - py[t[2]]);
    double d3 = (x - px[t[0]]) * (py[t[2]] - py[t[0]]) - (px[t[2]] - px[t[0]]) * (y - py[t[0]]);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// How far the attitude's drawn shape is from the silhouette: cells that differ.
static double Mismatch(const Grid& grid, const Attitude& a, const Camera2D& camera)
{
    double px[11], py[11];
    ProjectModel(a, camera, px, py);
    double total = 0;
    // Sampled at the pixel centres, as the rasteriser covers a pixel, up to
    // two samples a side in the large cells of a near model.
    const int SAMPLES = std::min(grid.cell, 2);
    for (int row = 0; row < grid.rows; row++)
        for (int column = 0; column < grid.columns; column++) {
            int inside = 0;
            for (int sy = 0; sy < SAMPLES; sy++)
                for (int sx = 0; sx < SAMPLES; sx++) {
                    double x = grid.x0 + column * grid.cell + (sx + 0.5) * grid.cell / SAMPLES;
                    double y = grid.y0 + row * grid.cell + (sy + 0.5) * grid.cell / SAMPLES;
                    for (const int* t : MODEL_TRIANGLES)
                        if (InTriangle(x, y, px, py, t)) {
                            inside++;
                            break;
                        }
                }
            total += std::fabs(inside / (double)(SAMPLES * SAMPLES) - grid.covered[row * grid.columns + column]);
        }
    return total;
}

// The model's pixels: those joined to the middle of the screen (where the
// view keeps the model) that lie at its depth, on a grid of at most 24
// cells across. False when no model shows there.
static const int SEARCH = 120; // pixels either side of the middle
static bool FindSilhouette(Grid* grid, double* spanPixels)
{
    static std::vector<float> depth(4 * SEARCH * SEARCH);
    const int left = WIDTH / 2 - SEARCH, bottom = HEIGHT / 2 - SEARCH, side = 2 * SEARCH;
    glReadPixels(left, bottom, side, side, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    auto feet = [](float d) { return 2 * NEAR_FT * FAR_FT / (FAR_FT + NEAR_FT - (2 * d - 1) * (FAR_FT - NEAR_FT)); };
    int seed = -1;
    for (int dy = -4; dy <= 4; dy++)
        for (int dx = -4; dx <= 4; dx++) {
            int i = (SEARCH + dy) * side + SEARCH + dx;
            if (seed < 0 || depth[i] < depth[seed])
                seed = i;
        }
    double seedFeet = feet(depth[seed]);
    if (seedFeet > 1500)
        return false;
    std::vector<char> in(depth.size(), 0);
    std::vector<int> todo{seed};
    in[seed] = 1;
    int minX = side, maxX = 0, minY = side, maxY = 0;
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        int x = i % side, y = i / side;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int nx = x + dx, ny = y + dy, n = ny * side + nx;
                if (nx < 0 || ny < 0 || nx >= side || ny >= side || in[n])
                    continue;
                if (std::fabs(feet(depth[n]) - seedFeet) < 4) {
                    in[n] = 1;
                    todo.push_back(n);
                }
            }
    }
    int extent = std::max(maxX - minX, maxY - minY) + 1;
    *spanPixels = std::hypot(maxX - minX + 1, maxY - minY + 1);
    grid->cell = std::max(1, (extent + 23) / 24);
    int margin = std::max(2 * grid->cell, extent / 3);
    grid->x0 = left + minX - margin;
    grid->y0 = bottom + minY - margin;
    grid->columns = (maxX - minX + 1 + 2 * margin + grid->cell - 1) / grid->cell;
    grid->rows = (maxY - minY + 1 + 2 * margin + grid->cell - 1) / grid->cell;
    grid->covered.assign(grid->columns * grid->rows, 0);
    for (int y = minY; y <= maxY; y++)
        for (int x = minX; x <= maxX; x++)
            if (in[y * side + x]) {
                int column = (left + x - grid->x0) / grid->cell, row = (bottom + y - grid->y0) / grid->cell;
                grid->covered[row * grid->columns + column] += 1.0f / (grid->cell * grid->cell);
            }
    return true;
}

// Coordinate descent from the last judgement, which a person keeps in mind:
// a fit that strays from it costs more the further it strays, as a model
// cannot turn round between two looks. Now and then a few other starts, so
// that a wrong fit is left once the shape clearly says so.
static const double STRAY_DEGREES = 10; // a stray this large costs one cell of mismatch
// The model flies about level: a pitch this large costs one cell too.
static const double USUAL_PITCH = 8;
static double Stray(const Attitude& a, const Attitude& from)
{
    double h = std::remainder(a.heading - from.heading, 360.0), b = std::remainder(a.bank - from.bank, 360.0),
           p = a.pitch - from.pitch;
    return (h * h + b * b + p * p) / (STRAY_DEGREES * STRAY_DEGREES) + (a.pitch * a.pitch) / (USUAL_PITCH * USUAL_PITCH);
}
static Attitude Descend(const Grid& grid, const Camera2D& camera, Attitude a, const Attitude& from, double* cost)
{
    *cost = Mismatch(grid, a, camera) + Stray(a, from);
    double step = 8;
    while (step >= 1) {
        bool better = false;
        for (int parameter = 0; parameter < 6; parameter++)
            for (int sign : {-1, 1}) {
                Attitude b = a;
                if (parameter == 0)
                    b.heading += sign * step * 1.5;
                else if (parameter == 1)
                    b.pitch = std::clamp(b.pitch + sign * step * 0.6, -60.0, 60.0);
                else if (parameter == 2)
                    b.bank += sign * step;
                else if (parameter == 3)
                    b.distance *= 1 + sign * step * 0.01;
                else if (parameter == 4)
                    b.offsetX += sign * step * 0.25;
                else
                    b.offsetY += sign * step * 0.25;
                double c = Mismatch(grid, b, camera) + Stray(b, from);
                if (c < *cost) {
                    *cost = c, a = b, better = true;
                }
            }
        if (!better)
            step /= 2;
    }
    return a;
}
// Steps of all the judged values at once, at random: the shape's mismatch
// has long valleys (nearer and nose down looks much like further and level)
// that steps of one value at a time cannot follow.
static std::mt19937 s_fitRandom;
static Attitude Wander(const Grid& grid, const Camera2D& camera, Attitude a, const Attitude& from, double* cost)
{
    std::normal_distribution<double> normal(0, 1);
    for (int trial = 0; trial < 40; trial++) {
        double size = trial < 20 ? 1 : 0.4;
        Attitude b = a;
        b.heading += normal(s_fitRandom) * 6 * size;
        b.pitch = std::clamp(b.pitch + normal(s_fitRandom) * 5 * size, -60.0, 60.0);
        b.bank += normal(s_fitRandom) * 6 * size;
        b.distance *= 1 + normal(s_fitRandom) * 0.1 * size;
        b.offsetX += normal(s_fitRandom) * size;
        b.offsetY += normal(s_fitRandom) * size;
        double c = Mismatch(grid, b, camera) + Stray(b, from);
        if (c < *cost)
            *cost = c, a = b;
    }
    return Descend(grid, camera, a, from, cost);
}
static const double CLEARLY_BETTER = 0.6; // of the kept fit's mismatch
static Attitude FitShape(const Grid& grid, const Camera2D& camera, const Attitude& last, bool lookAround)
{
    double cost;
    Attitude best = Descend(grid, camera, last, last, &cost);
    best = Wander(grid, camera, best, last, &cost);
    if (lookAround) {
        double kept = Mismatch(grid, best, camera);
        std::vector<Attitude> starts;
        for (double turn : {-40.0, 40.0})
            starts.push_back({best.heading + turn, best.pitch, best.bank, best.distance, best.offsetX, best.offsetY});
        for (double roll : {-35.0, 35.0})
            starts.push_back({best.heading, best.pitch, best.bank + roll, best.distance, best.offsetX, best.offsetY});
        for (const Attitude& start : starts) {
            double c;
            Attitude other = Descend(grid, camera, start, start, &c);
            double mismatch = Mismatch(grid, other, camera);
            if (mismatch < CLEARLY_BETTER * kept)
                kept = mismatch, best = other;
        }
    }
    best.heading = std::remainder(best.heading, 360.0);
    best.bank = std::remainder(best.bank, 360.0);
    return best;
}

// A person's misjudgements drift rather than jump: each is a slowly changing
// error of the given size.
struct Drift {
    double value = 0;
    double Next(double size, double seconds, double timeConstant)
    {
        double keep = std::exp(-seconds / timeConstant);
        value = value * keep + std::sqrt(1 - keep * keep) * Normal();
        return value * size;
    }
};
static Drift s_bankError, s_headingError, s_distanceError, s_directionError;
static const double DISTANCE_ERROR = 0.08; // of the distance, one standard deviation
static const double DIRECTION_ERROR = 1;   // degrees
// Degrees of blur: a fixed part and a part that grows as the model shrinks.
static double BankBlur(double span) { return 2 + 120 / std::max(span, 1.0); }
static double HeadingBlur(double span) { return 3 + 180 / std::max(span, 1.0); }

static double s_lastSeenMs;
static Attitude s_fit{0, 0, 0, 30};
static double s_judgedDistance;
static double s_vx, s_vz; // ft/s over the ground, from the places judged
static const double SMALLEST_JUDGED_SPAN = 3;  // pixels
static const double SLOWEST_TRACKED_SPEED = 10; // ft/s: slower, the motion tells no direction
static int s_looks;

static void See()
{
    double seconds = (s_wallMs - s_lastSeenMs) / 1000;
    s_lastSeenMs = s_wallMs;
    s_seen.airspeed = Reading(160, 500);
    s_seen.altitude = Reading(350, 500);
    s_seen.climb = Reading(530, 500);
    s_seen.verdict = ReadText(310, 50);
    if (s_seen.verdict.empty())
        s_seen.verdict = ReadText(330, 50);
    s_seen.cue = ReadText(330, 200);
    s_seen.lesson = ReadText(200, 30);
    if (g_viewMode != 1)
        return; // the recipes fly in view 1
    Grid grid;
    double span;
    if (!FindSilhouette(&grid, &span) || span < SMALLEST_JUDGED_SPAN)
        return; // too small to judge: the last judgement stands
    s_seen.model = true;
    // The fit starts from the way the model has been moving across the
    // scenery, as a person's eye expects it to go on.
    Attitude start = s_fit;
    Camera2D camera = CameraAlong(LookDirection());
    s_fit = FitShape(grid, camera, start, ++s_looks % 15 == 0);
    double lastBank = s_seen.bank;
    s_seen.spanPixels = span;
    s_seen.fitted = s_fit;
    s_seen.bank = s_fit.bank + s_bankError.Next(BankBlur(span), seconds, 0.3);
    s_seen.heading = s_fit.heading + s_headingError.Next(HeadingBlur(span), seconds, 0.3);
    double keepDistance = std::exp(-seconds / 0.2);
    s_judgedDistance = s_judgedDistance > 0 ? s_judgedDistance * keepDistance + s_fit.distance * (1 - keepDistance)
                                            : s_fit.distance;
    s_seen.distance = s_judgedDistance * (1 + s_distanceError.Next(DISTANCE_ERROR, seconds, 2));
    double rate = seconds > 0 ? std::remainder(s_seen.bank - lastBank, 360.0) / seconds : 0;
    double keep = std::exp(-seconds / 0.1);
    s_seen.rollRate = s_seen.rollRate * keep + rate * (1 - keep);
    Vector3 look = LookDirection();
    double turn = s_directionError.Next(DIRECTION_ERROR, seconds, 2) / (double)DEGREES_PER_RADIAN;
    double ground = std::hypot(look.x, look.z);
    double along = std::atan2(look.z, look.x) + turn;
    double lastX = s_seen.x, lastZ = s_seen.z;
    s_seen.x = EYE.x + std::cos(along) * ground * s_seen.distance;
    s_seen.z = EYE.z + std::sin(along) * ground * s_seen.distance;
    if (seconds > 0 && seconds < 0.2) {
        double keepSpeed = std::exp(-seconds / 0.7);
        s_vx = s_vx * keepSpeed + (s_seen.x - lastX) / seconds * (1 - keepSpeed);
        s_vz = s_vz * keepSpeed + (s_seen.z - lastZ) / seconds * (1 - keepSpeed);
        s_seen.groundSpeed = std::hypot(s_vx, s_vz);
        s_seen.track = std::atan2(s_vz, s_vx) * (double)DEGREES_PER_RADIAN;
    }
    static double lastTraceMs;
    if (s_trace && s_wallMs - lastTraceMs >= 500) {
        lastTraceMs = s_wallMs;
        const Vector3& p = g_aircraft.position;
        double bank = std::atan2(-g_aircraft.wingAxis.y, g_aircraft.upAxis.y) * (double)DEGREES_PER_RADIAN;
        double heading = std::atan2(g_aircraft.headingAxis.z, g_aircraft.headingAxis.x) * (double)DEGREES_PER_RADIAN;
        std::fprintf(stderr,
                     "%7.2f s  %3.0f px  bank %6.1f (%6.1f)  heading %6.1f (%6.1f)  x %5.0f (%5.0f) z %5.0f (%5.0f)  "
                     "track %6.1f (%6.1f) %4.0f ft %5.1f mph %5.1f ft %6.0f ft/min  \"%s\" \"%s\"\n",
                     s_wallMs / 1000, span, s_seen.bank, bank, s_seen.heading, heading, s_seen.x, p.x, s_seen.z, p.z,
                     s_seen.track, std::atan2(g_aircraft.velocity.z, g_aircraft.velocity.x) * (double)DEGREES_PER_RADIAN,
                     s_seen.distance / Length(p - EYE) * 100 - 100, s_seen.airspeed, s_seen.altitude, s_seen.climb, s_seen.cue.c_str(), s_seen.verdict.c_str());
    }
}

// ---- Starting the program.

static void StartProgram(const char* folder, FrameRate rate, unsigned seed)
{
    if (chdir(folder) != 0) {
        std::perror(folder);
        std::exit(2);
    }
    s_rate = rate;
    s_random.seed(seed);
    s_fitRandom.seed(seed + 1);
    ScriptMessageBoxAnswers({ANSWER_NO});
    if (ShowMessageBox(nullptr, "Click Yes to go to full screen (Recommended)", "Options", BOX_YES_NO_QUESTION) ==
        ANSWER_NO)
        g_fullScreen = false;
    WindowHandle window = OpenMainWindow("Zephyr - RC Simulator", WIDTH, HEIGHT, g_fullScreen, nullptr);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        std::exit(2);
    }
    StartUp(window);
    if (ShownMessageBoxes().size() > 1) {
        std::fprintf(stderr, "%s: \"%s\"\n", folder, ShownMessageBoxes()[1].text.c_str());
        std::exit(2);
    }
    LearnFont();
}

// ---- The pilot's hands.

static double Reaction() { return Uniform(150, 350); }
static double TapMs() { return Uniform(100, 150); }
static double Held(double meantMs) { return meantMs * Uniform(0.8, 1.2); }
static double Now() { return s_wallMs; }

static void RunUntil(double wallMs)
{
    while (s_wallMs < wallMs)
        FlyFrame();
}

// Runs frames until `seen` holds for a frame the pilot saw, or `seconds` pass.
static double WaitFor(const std::function<bool()>& seen, double seconds)
{
    double until = s_wallMs + seconds * 1000;
    while (s_wallMs < until) {
        FlyFrame();
        if (s_looked && seen())
            return s_wallMs;
    }
    return -1;
}

static double Tap(int key, double at) { double to = at + TapMs(); s_keys.push_back({key, at, to}); return to; }
static double Hold(int key, double at, double meantMs) { double to = at + Held(meantMs); s_keys.push_back({key, at, to}); return to; }
static void Press(int key, double at) { s_keys.push_back({key, at, 1e18}); }
static void Release(int key, double at)
{
    for (HeldKey& held : s_keys)
        if (held.key == key && held.to > at)
            held.to = std::max(at, held.from + TapMs());
}

// The window is up and the first frame-rate title has come: a person looks
// at it for a moment before the first key.
static double Settle()
{
    while (RecordedTitles().empty() || RecordedTitles().back().rfind("Current Frames Per Second", 0) != 0)
        FlyFrame();
    return Now() + Uniform(1000, 2000);
}

static bool VerdictShown()
{
    return s_seen.verdict.rfind("CRASH!", 0) == 0 || s_seen.verdict == "Nice landing!";
}

// ---- One try.

struct Try {
    char verdict[48] = "";
    double value[8] = {NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
};

static void SetVerdict(Try& result, const std::string& verdict)
{
    std::snprintf(result.verdict, sizeof result.verdict, "%s", verdict.empty() ? "no verdict" : verdict.c_str());
}

// Holds Down from `at` until a verdict is read, then lets go.
static void HoldDownToTheGround(Try& result, double at, double seconds = 40)
{
    Press(VKEY_DOWN, at);
    double seen = WaitFor(VerdictShown, seconds);
    SetVerdict(result, s_seen.verdict);
    if (seen >= 0)
        Release(VKEY_DOWN, seen + Reaction());
}

// "Press 1 (engine off) while the model waits, then L, then hold Down."
static Try FirstLanding()
{
    Try result;
    double t = Tap('H', Settle());
    t = Tap('1', t + Reaction());
    t = Tap('L', t + Reaction());
    HoldDownToTheGround(result, t + Reaction());
    return result;
}

// "To land again, hold 1, tap R, let go of 1, then hold Down."
static Try RelaunchHoldingOne()
{
    FirstLanding();
    double t = Now() + Reaction() + Uniform(500, 1500); // reads the verdict first
    Try result;
    Press('1', t);
    t = Tap('R', t + Reaction());
    t += Reaction();
    Release('1', t);
    RunUntil(t);
    WaitFor([] { return !VerdictShown(); }, 1);
    if (VerdictShown()) {
        SetVerdict(result, "R did not start a flight");
        return result;
    }
    HoldDownToTheGround(result, Now() + Reaction());
    return result;
}

// ---- The circuit, steered from what the pilot judges.

struct Plan {
    bool trainer;
    int throttleKey = '3';
    double low = 30, high = 40; // ft on the altitude readout; no band when low is 0
    double cue = 25;            // ft on the readout: Down held from there (without the trainer)
    bool cutOnCue = false;      // the trainer's cue says when to cut
    double downwindZ = 400, turnOutX = 560, turnInX = 330;
    double turnBank = 30;
};

static const double RUNWAY_LINE_Z = 241;
static const double BANK_DEADBAND = 7;      // degrees a pilot lets be
static const double SETTLED_ROLL_RATE = 15; // degrees/s: slower than this the roll looks over
static const double TAP_MS_PER_DEGREE = 5;
static const double SHORTEST_TAP_MS = 100, LONGEST_TAP_MS = 300;

struct Hands {
    double arrowsFreeAt = 0, throttleFreeAt = 0, elevatorFreeAt = 0;
    int throttle = 0;
    int holding = 0; // the arrow held through a turn (with the trainer)
};

// The bank that turns the track towards the line z = lineZ flown along
// `heading`: gently, since what the pilot sees of the heading is blurred.
static const double STRAIGHT_LEG_BANK = 15; // degrees at most
static double BankToFollow(double lineZ, double heading)
{
    double rightOfLine = (s_seen.z - lineZ) * std::cos(heading / (double)DEGREES_PER_RADIAN);
    double wantedTrack = std::clamp(-rightOfLine * 0.3, -20.0, 20.0);
    double track = std::remainder(s_seen.heading - heading, 360.0);
    return std::clamp((wantedTrack - track) * 0.5, -STRAIGHT_LEG_BANK, STRAIGHT_LEG_BANK);
}

// A tap towards the bank wanted, unless near enough or still rolling that way.
static void SteerForBank(Hands& hands, double wanted)
{
    double error = wanted - s_seen.bank;
    bool settling = std::fabs(s_seen.rollRate) > SETTLED_ROLL_RATE && s_seen.rollRate * error > 0;
    if (Now() < hands.arrowsFreeAt || std::fabs(error) <= BANK_DEADBAND || settling)
        return;
    double length = std::clamp(std::fabs(error) * TAP_MS_PER_DEGREE, SHORTEST_TAP_MS, LONGEST_TAP_MS);
    hands.arrowsFreeAt = Hold(error > 0 ? VKEY_RIGHT : VKEY_LEFT, Now() + Reaction(), length);
}

// With the trainer a tap asks for a bank and the wings come back: a tap
// towards the line when the track is off it.
static void SteerWithTrainer(Hands& hands, double wanted)
{
    if (Now() < hands.arrowsFreeAt || std::fabs(wanted) < 6 || std::fabs(s_seen.bank) > 10)
        return;
    hands.arrowsFreeAt = Hold(wanted > 0 ? VKEY_RIGHT : VKEY_LEFT, Now() + Reaction(),
                              std::clamp(std::fabs(wanted) * 8, 100.0, 400.0)) + Reaction();
}

static void KeepHeight(Hands& hands, double low, double high, int cruiseKey)
{
    double seen = s_seen.altitude;
    double margin = (high - low) / 4;
    int key = seen < low ? cruiseKey + 1 : seen > high ? cruiseKey - 1 : 0;
    if (!key && seen > low + margin && seen < high - margin)
        key = cruiseKey;
    if (Now() < hands.throttleFreeAt || !key || key == hands.throttle)
        return;
    hands.throttleFreeAt = Tap(key, Now() + Reaction()) + Reaction();
    hands.throttle = key;
}

static Try Circuit(const Plan& plan)
{
    Try result;
    Hands hands;
    double t = Tap('H', Settle());
    if (plan.trainer)
        t = Tap('T', t + Reaction());
    double launch = t + Reaction();
    t = Tap('L', launch);
    hands.throttleFreeAt = Tap(plan.throttleKey, t + Reaction()) + Reaction();
    hands.throttle = plan.throttleKey;
    RunUntil(launch);
    int leg = 0; // 0 out, 1 first turn, 2 far leg, 3 last turn, 4 the runway line
    bool cut = false, down = false;
    double lowest = 1e9, highest = -1e9;
    while (!VerdictShown() && Now() - launch < 240000) {
        FlyFrame();
        if (!s_looked || !s_seen.model)
            continue;
        double heading = s_seen.heading, wanted = 0;
        bool turning = false;
        switch (leg) {
        case 0:
            wanted = BankToFollow(RUNWAY_LINE_Z, 0);
            if (s_seen.x > plan.turnOutX)
                leg = 1;
            break;
        case 1:
            turning = true;
            if (std::fabs(heading) > 150)
                leg = 2;
            break;
        case 2:
            wanted = BankToFollow(plan.downwindZ, 180);
            if (s_seen.x < plan.turnInX)
                leg = 3;
            break;
        case 3:
            turning = true;
            if (std::fabs(heading) < 40)
                leg = 4;
            break;
        default:
            wanted = BankToFollow(RUNWAY_LINE_Z, 0);
        }
        if (plan.trainer) {
            if (turning && !hands.holding && Now() >= hands.arrowsFreeAt) {
                Press(VKEY_RIGHT, Now() + Reaction());
                hands.holding = VKEY_RIGHT;
            } else if (!turning && hands.holding) {
                Release(VKEY_RIGHT, Now() + Reaction());
                hands.holding = 0;
                hands.arrowsFreeAt = Now() + 1000;
            } else if (!turning)
                SteerWithTrainer(hands, wanted);
        } else
            SteerForBank(hands, turning ? plan.turnBank : wanted);
        if (!cut) {
            if (Now() - launch > 10000) {
                lowest = std::min(lowest, s_seen.altitude);
                highest = std::max(highest, s_seen.altitude);
            }
            if (plan.low > 0 && Now() - launch > 3000)
                KeepHeight(hands, plan.low, plan.high, plan.throttleKey);
        }
        // On the runway line: 1 when the trainer's cue says so, or else as
        // the wings are level there.
        bool cutNow = leg == 4 && (plan.cutOnCue ? s_seen.cue.rfind("CUT", 0) == 0
                                                 : std::fabs(s_seen.bank) < BANK_DEADBAND);
        if (cutNow && !cut) {
            Tap('1', std::max(Now() + Reaction(), hands.throttleFreeAt));
            cut = true;
            result.value[5] = s_seen.altitude;
            result.value[6] = s_seen.airspeed;
        }
        if (plan.trainer && !down && s_seen.cue.rfind("TOO FAST", 0) == 0 && Now() >= hands.elevatorFreeAt)
            hands.elevatorFreeAt = Tap(VKEY_DOWN, Now() + Reaction()) + Reaction();
        bool downNow = plan.trainer ? s_seen.cue.rfind("FLARE", 0) == 0 : cut && s_seen.altitude <= plan.cue;
        if (downNow && !down) {
            Press(VKEY_DOWN, std::max(Now() + Reaction(), hands.elevatorFreeAt - Reaction()));
            down = true;
            result.value[0] = s_seen.altitude;
            result.value[1] = s_seen.airspeed;
            result.value[2] = s_seen.climb;
        }
    }
    result.value[3] = lowest;
    result.value[4] = highest;
    SetVerdict(result, s_seen.verdict);
    return result;
}

// NAME=VALUE arguments after the tries.
static std::vector<std::pair<std::string, double>> s_arguments;
static double Argument(const char* name, double fallback)
{
    for (const auto& argument : s_arguments)
        if (argument.first == name)
            return argument.second;
    return fallback;
}

// ---- Lessons of the course, as the README tells them.

static bool LessonOver() { return s_seen.lesson.rfind("PASSED", 0) == 0 || s_seen.lesson.rfind("FAILED", 0) == 0; }

// Lesson 1, 5 or 6 from its start: L, then for lesson 1 the throttle kept in
// a band by the readout; the wings kept level on the runway's line; for the
// landings Down held from a reading (or, with the trainer, from the cue).
struct LessonPlan {
    int lesson;
    bool trainer;
    double downAt;              // ft on the readout, the landings' Down (0: none)
    double low = 35, high = 45; // lesson 1's band on the readout
};

static Try FlyLesson(const LessonPlan& plan)
{
    Try result;
    StartLesson(plan.lesson);
    Hands hands;
    double t = Tap('H', Settle());
    if (plan.trainer)
        t = Tap('T', t + Reaction());
    double launch = t + Reaction();
    t = Tap('L', launch);
    if (plan.lesson == 1) {
        hands.throttleFreeAt = Tap('3', t + Reaction()) + Reaction();
        hands.throttle = '3';
    }
    RunUntil(launch);
    bool down = false;
    while (!LessonOver() && Now() - launch < 190000) {
        FlyFrame();
        if (!s_looked || !s_seen.model)
            continue;
        double wanted = BankToFollow(RUNWAY_LINE_Z, 0);
        if (plan.trainer)
            SteerWithTrainer(hands, wanted);
        else
            SteerForBank(hands, wanted);
        if (plan.lesson == 1 && Now() - launch > 1000)
            KeepHeight(hands, plan.low, plan.high, '3');
        bool downNow = plan.trainer ? s_seen.cue.rfind("FLARE", 0) == 0 : s_seen.altitude <= plan.downAt;
        if (plan.downAt > 0 && downNow && !down) {
            Press(VKEY_DOWN, Now() + Reaction());
            down = true;
            result.value[0] = s_seen.altitude;
            result.value[1] = s_seen.airspeed;
        }
    }
    SetVerdict(result, s_seen.lesson.empty() ? "no result" : s_seen.lesson);
    return result;
}

static LessonPlan LessonFromArguments(int lesson, double downAt)
{
    LessonPlan plan{lesson, Argument("trainer", 0) != 0, Argument("down", downAt)};
    plan.low = Argument("low", plan.low);
    plan.high = Argument("high", plan.high);
    return plan;
}

// ---- The recipes, the workers and the summary.

static Plan PlanFromArguments(bool trainer)
{
    Plan plan;
    plan.trainer = trainer;
    plan.throttleKey = '0' + (int)Argument("throttle", plan.throttleKey - '0');
    plan.low = Argument("low", plan.low);
    plan.high = Argument("high", plan.high);
    plan.cue = Argument("cue", plan.cue);
    plan.cutOnCue = Argument("cutoncue", plan.cutOnCue) != 0;
    plan.downwindZ = Argument("downwind", plan.downwindZ);
    plan.turnOutX = Argument("turnout", plan.turnOutX);
    plan.turnInX = Argument("turnin", plan.turnInX);
    plan.turnBank = Argument("bank", plan.turnBank);
    return plan;
}

static const char* const CIRCUIT[] = {"altitude at Down", "mph at Down", "ft/min at Down", "lowest altitude",
                                     "highest altitude", "altitude at the cut", "mph at the cut"};

static const char* const LESSON[] = {"altitude at Down", "mph at Down"};

struct Recipe {
    const char* name;
    std::function<Try()> fly;
    std::vector<const char*> values;
};

static const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes = {
        {"first-landing", FirstLanding, {}},
        {"relaunch-holding-1", RelaunchHoldingOne, {}},
        {"circuit", [] { return Circuit(PlanFromArguments(false)); }, {CIRCUIT, CIRCUIT + 7}},
        {"trainer-circuit", [] { return Circuit(PlanFromArguments(true)); }, {CIRCUIT, CIRCUIT + 7}},
        {"lesson-1", [] { return FlyLesson(LessonFromArguments(1, 0)); }, {}},
        {"lesson-5", [] { return FlyLesson(LessonFromArguments(5, 22)); }, {LESSON, LESSON + 2}},
        {"lesson-6", [] { return FlyLesson(LessonFromArguments(6, 14)); }, {LESSON, LESSON + 2}},
    };
    return recipes;
}

struct Child {
    pid_t pid;
    int pipeEnd;
};

static Child FlyInChild(const std::string& dataFolder, const Recipe& recipe, FrameRate rate, unsigned seed)
{
    int ends[2];
    if (pipe(ends) != 0)
        std::exit(2);
    pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        StartProgram(dataFolder.c_str(), rate, seed);
        Try result = recipe.fly();
        ssize_t written = write(ends[1], &result, sizeof result);
        _exit(written == (ssize_t)sizeof result ? 0 : 2);
    }
    close(ends[1]);
    return {pid, ends[0]};
}

static Try CollectChild(const Child& child)
{
    Try result;
    ssize_t got = read(child.pipeEnd, &result, sizeof result);
    close(child.pipeEnd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (got == (ssize_t)sizeof result)
        return result;
    Try failed;
    char why[48];
    if (WIFSIGNALED(status))
        std::snprintf(why, sizeof why, "the try ended by signal %d", WTERMSIG(status));
    else
        std::snprintf(why, sizeof why, "the try failed, exit status %d", WEXITSTATUS(status));
    SetVerdict(failed, why);
    return failed;
}

static std::vector<Try> FlyTries(const std::string& dataFolder, const Recipe& recipe, FrameRate rate, int tries)
{
    std::vector<Try> results(tries);
    std::vector<Child> children(tries);
    int workers = (int)Argument("workers", WORKERS);
    int started = 0, finished = 0;
    while (finished < tries) {
        while (started < tries && started - finished < workers) {
            children[started] = FlyInChild(dataFolder, recipe, rate, 5000u * (rate + 1) + started);
            started++;
        }
        results[finished] = CollectChild(children[finished]);
        finished++;
    }
    return results;
}

static void PrintSummary(const Recipe& recipe, FrameRate rate, const std::vector<Try>& results)
{
    std::printf("%s, %s:", recipe.name, rate == SIXTY ? "60 frames a second" : "uncapped");
    std::vector<std::string> verdicts;
    for (const Try& result : results)
        if (std::find(verdicts.begin(), verdicts.end(), result.verdict) == verdicts.end())
            verdicts.push_back(result.verdict);
    for (size_t i = 0; i < verdicts.size(); i++) {
        long count = std::count_if(results.begin(), results.end(),
                                   [&](const Try& result) { return verdicts[i] == result.verdict; });
        std::printf("%s %ld of %zu \"%s\"", i ? "," : "", count, results.size(), verdicts[i].c_str());
    }
    std::printf("\n");
    for (size_t v = 0; v < recipe.values.size(); v++) {
        std::vector<double> seen;
        for (const Try& result : results)
            if (!std::isnan(result.value[v]))
                seen.push_back(result.value[v]);
        if (seen.empty())
            continue;
        std::sort(seen.begin(), seen.end());
        std::printf("    %s: %.1f to %.1f, median %.1f (%zu tries)\n", recipe.values[v], seen.front(), seen.back(),
                    seen[seen.size() / 2], seen.size());
    }
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER [RECIPE [TRIES [NAME=VALUE...]]]\nrecipes:", argv[0]);
        for (const Recipe& recipe : Recipes())
            std::fprintf(stderr, " %s", recipe.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::string dataFolder = argv[1];
    if (dataFolder[0] != '/')
        dataFolder = std::string(getcwd(nullptr, 0)) + "/" + dataFolder;
    const char* only = argc > 2 ? argv[2] : nullptr;
    int tries = argc > 3 ? std::atoi(argv[3]) : DEFAULT_TRIES;
    for (int i = 4; i < argc; i++) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals) {
            std::fprintf(stderr, "not NAME=VALUE: %s\n", argv[i]);
            return 2;
        }
        s_arguments.push_back({std::string(argv[i], (size_t)(equals - argv[i])), std::atof(equals + 1)});
    }
    if (only && std::none_of(Recipes().begin(), Recipes().end(),
                             [only](const Recipe& recipe) { return std::strcmp(only, recipe.name) == 0; })) {
        std::fprintf(stderr, "no recipe \"%s\"\n", only);
        return 2;
    }
    int required = (int)Argument("require", 0);
    s_trace = std::getenv("ZEPHYR_PILOT_TRACE") != nullptr;
    // A newcomer's program: no preferences of this computer's user, every aid off.
    char config[] = "/tmp/zephyr-pilot.XXXXXX";
    if (!mkdtemp(config)) {
        std::perror("mkdtemp");
        return 2;
    }
    setenv("XDG_CONFIG_HOME", config, 1);
    bool failed = false;
    for (const Recipe& recipe : Recipes()) {
        if (only && std::strcmp(only, recipe.name) != 0)
            continue;
        for (FrameRate rate : {SIXTY, UNCAPPED}) {
            if (Argument("rate", rate) != rate)
                continue;
            std::vector<Try> results = FlyTries(dataFolder, recipe, rate, tries);
            PrintSummary(recipe, rate, results);
            long landed = std::count_if(results.begin(), results.end(),
                                        [](const Try& result) { return std::strcmp(result.verdict, "Nice landing!") == 0; });
            if (landed < required) {
                std::printf("FAIL: %ld landed, fewer than the %d required\n", landed, required);
                failed = true;
            }
        }
    }
    rmdir(config);
    return failed ? 1 : 0;
}
