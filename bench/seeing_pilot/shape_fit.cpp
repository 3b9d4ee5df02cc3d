// The model judged from its drawn shape: its silhouette found at the middle
// of the screen, and the shape its owner knows fitted to it.
#include <GL/gl.h>

#include <algorithm>

#include "bench/seeing_pilot/seeing_pilot.h"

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

Camera2D CameraAlong(const Vector3& direction)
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
bool FindSilhouette(Grid* grid, double* spanPixels)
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
// The nose lies near the flight's path: a pitch the spread away from the
// expected one costs one cell too.
static double s_expectedPitch, s_pitchSpread;
static double Stray(const Attitude& a, const Attitude& from)
{
    double h = std::remainder(a.heading - from.heading, 360.0), b = std::remainder(a.bank - from.bank, 360.0),
           p = a.pitch - from.pitch, off = a.pitch - s_expectedPitch;
    return (h * h + b * b + p * p) / (STRAY_DEGREES * STRAY_DEGREES) + (off * off) / (s_pitchSpread * s_pitchSpread);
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
static Attitude Wander(const Grid& grid, const Camera2D& camera, Attitude a, const Attitude& from, double* cost)
{
    std::normal_distribution<double> normal(0, 1);
    for (int trial = 0; trial < 40; trial++) {
        double size = trial < 20 ? 1 : 0.4;
        Attitude b = a;
        b.heading += normal(g_fitRandom) * 6 * size;
        b.pitch = std::clamp(b.pitch + normal(g_fitRandom) * 5 * size, -60.0, 60.0);
        b.bank += normal(g_fitRandom) * 6 * size;
        b.distance *= 1 + normal(g_fitRandom) * 0.1 * size;
        b.offsetX += normal(g_fitRandom) * size;
        b.offsetY += normal(g_fitRandom) * size;
        double c = Mismatch(grid, b, camera) + Stray(b, from);
        if (c < *cost)
            *cost = c, a = b;
    }
    return Descend(grid, camera, a, from, cost);
}
static const double CLEARLY_BETTER = 0.6; // of the kept fit's mismatch
Attitude FitShape(const Grid& grid, const Camera2D& camera, const Attitude& last, bool lookAround,
                  double expectedPitch, double pitchSpread)
{
    s_expectedPitch = expectedPitch;
    s_pitchSpread = pitchSpread;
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
