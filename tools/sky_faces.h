// Where each sky picture lies on the sky box: the corners of the six faces
// with the texture coordinates the program gives them, in its drawing order.
// Shared by the generator, which paints each pixel from the direction it is
// seen in, and the data check, which compares the pictures along the edges.
#pragma once

#include <cmath>

struct SkyCorner {
    float s, t;
    // Corner of a box from -1 to 1 on every axis, centred on the box's centre.
    float x, y, z;
};

struct SkyFace {
    const char* fileName;
    SkyCorner corners[4];
};

const int SKY_FACE_COUNT = 6;

// Back z = -1, front z = +1, bottom y = -1, top y = +1, left x = -1, right x = +1.
const SkyFace SKY_FACES[SKY_FACE_COUNT] = {
    {"Back.bmp", {{1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, -1, 1, -1}, {0, 0, -1, -1, -1}}},
    {"Front.bmp", {{1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, 1, 1, 1}, {0, 0, 1, -1, 1}}},
    {"Bottom.bmp", {{1, 0, -1, -1, -1}, {1, 1, -1, -1, 1}, {0, 1, 1, -1, 1}, {0, 0, 1, -1, -1}}},
    {"Top.bmp", {{0, 1, 1, 1, -1}, {0, 0, 1, 1, 1}, {1, 0, -1, 1, 1}, {1, 1, -1, 1, -1}}},
    {"Left.bmp", {{1, 1, -1, 1, -1}, {0, 1, -1, 1, 1}, {0, 0, -1, -1, 1}, {1, 0, -1, -1, -1}}},
    {"Right.bmp", {{0, 0, 1, -1, -1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, -1}}},
};

struct BoxPoint {
    float x, y, z;
};

// The corner of a face that carries texture coordinate (s, t), each 0 or 1.
inline const SkyCorner& FaceCornerAt(const SkyFace& face, float s, float t)
{
    for (const SkyCorner& corner : face.corners) {
        if (corner.s == s && corner.t == t) {
            return corner;
        }
    }
    return face.corners[0]; // every face carries all four combinations
}

// The point of the face (on the box from -1 to 1) that texture coordinate
// (s, t) is drawn at: bilinear between the four corners, as the rasteriser
// interpolates the texture coordinates over the quadrilateral.
inline BoxPoint FacePointAt(const SkyFace& face, float s, float t)
{
    const SkyCorner& c00 = FaceCornerAt(face, 0, 0);
    const SkyCorner& c10 = FaceCornerAt(face, 1, 0);
    const SkyCorner& c01 = FaceCornerAt(face, 0, 1);
    const SkyCorner& c11 = FaceCornerAt(face, 1, 1);
    float w00 = (1 - s) * (1 - t), w10 = s * (1 - t), w01 = (1 - s) * t, w11 = s * t;
    return {w00 * c00.x + w10 * c10.x + w01 * c01.x + w11 * c11.x,
            w00 * c00.y + w10 * c10.y + w01 * c01.y + w11 * c11.y,
            w00 * c00.z + w10 * c10.z + w01 * c01.z + w11 * c11.z};
}

// Unit direction from the box's centre to a point of its surface.
inline BoxPoint DirectionTo(const BoxPoint& p)
{
    float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return {p.x / length, p.y / length, p.z / length};
}
