// Reads the generated data folder back and checks what the simulator and a
// pilot rely on: file sizes and headers, a low field where the aircraft, the
// eyes and the pylons are, hills around it, the runway where the picture must
// put it, sky faces that meet without seams, an aircraft whose top and
// underside differ, and settings files that the simulator's reader takes as meant.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "flight/aircraft.h"
#include "bmp/bmp_decoder.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"
#include "tools/sky_faces.h"

static const std::string DATA_DIR = ZEPHYR_DATA_DIR;
static const int MAP = 1024;

static std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ImageDeleter {
    void operator()(RgbImage* image) const { FreeRgbImage(image); }
};
using Image = std::unique_ptr<RgbImage, ImageDeleter>;

static Image LoadPicture(const std::string& name)
{
    return Image(LoadBmpImage((DATA_DIR + "/" + name).c_str()));
}

struct Rgb {
    double r, g, b;
};

// Row 0 is the bottom of the picture, as the program's decoder hands it over.
static Rgb PixelAt(const RgbImage& image, int column, int row)
{
    const unsigned char* p = image.pixels + ((size_t)row * image.width + column) * 3;
    return {(double)p[0], (double)p[1], (double)p[2]};
}

static Rgb MeanOver(const RgbImage& image, int column0, int column1, int row0, int row1)
{
    Rgb sum = {0, 0, 0};
    int count = 0;
    for (int row = row0; row < row1; ++row) {
        for (int column = column0; column < column1; ++column) {
            Rgb p = PixelAt(image, column, row);
            sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
            ++count;
        }
    }
    return {sum.r / count, sum.g / count, sum.b / count};
}

static double ColourDistance(const Rgb& a, const Rgb& b)
{
    return std::fmax(std::fabs(a.r - b.r), std::fmax(std::fabs(a.g - b.g), std::fabs(a.b - b.b)));
}

// ---- Height map.

class HeightMapTest : public ::testing::Test {
protected:
    void SetUp() override { heights = ReadBytes(DATA_DIR + "/Terrain.raw"); }
    int At(int x, int z) const { return heights[((z % MAP + MAP) % MAP) * MAP + (x % MAP + MAP) % MAP]; }
    std::vector<unsigned char> heights;
};

TEST_F(HeightMapTest, HasOneByteForEveryFootOfTheMap)
{
    EXPECT_EQ(heights.size(), 1048576u);
}

TEST_F(HeightMapTest, FieldIsLowEverywhereSomeoneFliesLooksOrRaces)
{
    ASSERT_EQ(heights.size(), 1048576u);
    int highest = 0;
    // The mown rectangle and its hedge; the bank beyond rises out of the field.
    for (int z = 159; z <= 491; ++z) {
        for (int x = 164; x <= 736; ++x) {
            highest = std::max(highest, At(x, z));
        }
    }
    EXPECT_LE(highest, 6);

    // Launch points, eye points and pylon feet: the ground stays well below
    // each, so the aircraft starts in the air and the eyes see over the field.
    struct Point {
        const char* name;
        int x, y, z;
    };
    const Point points[] = {
        {"free-flight launch", 300, 36, 241}, {"race launch", 420, 15, 290},  {"eye 1", 280, 35, 225},
        {"eye 2", 350, 12, 225},              {"race eye 2", 435, 12, 225},   {"pylon 0", 270, 0, 350},
        {"pylon 1", 600, 0, 350},
    };
    for (const Point& p : points) {
        EXPECT_LE(At(p.x, p.z), std::max(6, p.y - 6)) << p.name;
    }
}

// The judgement counts any touchdown at 12 ft or less as in the landing
// field, so ground that low must be the field the pilot sees: the mown
// rectangle with its hedge, and a few feet of bank beyond it.
TEST_F(HeightMapTest, GroundLowEnoughToCountAsTheFieldIsTheField)
{
    ASSERT_EQ(heights.size(), 1048576u);
    const int fieldAltitude = 12;
    const int x0 = 160, x1 = 740, z0 = 155, z1 = 495; // mown 170..730 by 165..485, and 10 ft round it
    int low = 0, lowOutside = 0;
    for (int z = 0; z < MAP; ++z) {
        for (int x = 0; x < MAP; ++x) {
            if (At(x, z) > fieldAltitude) {
                continue;
            }
            ++low;
            lowOutside += x < x0 || x > x1 || z < z0 || z > z1;
        }
    }
    ASSERT_GT(low, 0);
    EXPECT_LE(lowOutside, low / 100) << lowOutside << " of " << low << " samples at or below 12 ft lie off the field";
}

TEST_F(HeightMapTest, HillsRiseTowardsTheEdgesAndStayBelowTheCeiling)
{
    ASSERT_EQ(heights.size(), 1048576u);
    double fieldSum = 0, edgeSum = 0;
    int fieldCount = 0, edgeCount = 0, highest = 0;
    for (int z = 0; z < MAP; ++z) {
        for (int x = 0; x < MAP; ++x) {
            int h = At(x, z);
            highest = std::max(highest, h);
            bool nearEdge = x < 64 || x >= MAP - 64 || z < 64 || z >= MAP - 64;
            if (nearEdge) {
                edgeSum += h;
                ++edgeCount;
            } else if (x >= 150 && x <= 750 && z >= 150 && z <= 500) {
                fieldSum += h;
                ++fieldCount;
            }
        }
    }
    EXPECT_LE(highest, 250);
    EXPECT_GE(highest, 120) << "no real hills";
    EXPECT_GT(edgeSum / edgeCount, fieldSum / fieldCount + 30);
}

TEST_F(HeightMapTest, GroundIsSmoothAlsoWhereTheMapWraps)
{
    ASSERT_EQ(heights.size(), 1048576u);
    int steepest = 0;
    for (int z = 0; z < MAP; ++z) {
        for (int x = 0; x < MAP; ++x) {
            // x = 1024 reads column 0 and z = 1024 row 0: the last strip of the
            // drawn terrain joins the first there.
            steepest = std::max(steepest, std::abs(At(x + 1, z) - At(x, z)));
            steepest = std::max(steepest, std::abs(At(x, z + 1) - At(x, z)));
        }
    }
    EXPECT_LE(steepest, 6);
}

// ---- Pictures.

struct PictureFile {
    const char* name;
    int width, height;
};

static const PictureFile PICTURES[] = {
    {"Terrain.bmp", 1024, 1024}, {"Back.bmp", 512, 512},    {"Front.bmp", 512, 512},   {"Bottom.bmp", 512, 512},
    {"Top.bmp", 512, 512},       {"Left.bmp", 512, 512},    {"Right.bmp", 512, 512},   {"acfront.bmp", 256, 256},
    {"acback.bmp", 256, 256},    {"acbottom.bmp", 256, 256},
};

static uint32_t LittleEndian(const std::vector<unsigned char>& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

static void PrintTo(const PictureFile& picture, std::ostream* out)
{
    *out << picture.name;
}

class PictureFileTest : public ::testing::TestWithParam<PictureFile> {};

TEST_P(PictureFileTest, IsAnUncompressed24BitBmpThatTheProgramDecodes)
{
    const PictureFile& expected = GetParam();
    std::vector<unsigned char> bytes = ReadBytes(DATA_DIR + "/" + expected.name);
    const uint32_t rowBytes = (expected.width * 3 + 3) / 4 * 4;
    ASSERT_EQ(bytes.size(), 54 + rowBytes * expected.height);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size());
    EXPECT_EQ(LittleEndian(bytes, 10, 4), 54u);  // pixels straight after the headers
    EXPECT_EQ(LittleEndian(bytes, 14, 4), 40u);  // the 40-byte information header
    EXPECT_EQ((int32_t)LittleEndian(bytes, 18, 4), expected.width);
    EXPECT_EQ((int32_t)LittleEndian(bytes, 22, 4), expected.height); // positive: bottom row first
    EXPECT_EQ(LittleEndian(bytes, 26, 2), 1u);
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 24u);
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u);

    Image image = LoadPicture(expected.name);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, expected.width);
    EXPECT_EQ(image->height, expected.height);
}

INSTANTIATE_TEST_SUITE_P(AllTen, PictureFileTest, ::testing::ValuesIn(PICTURES),
                         [](const ::testing::TestParamInfo<PictureFile>& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

// ---- Terrain picture: it lies on the ground with its top edge along z = 0,
// so the picture's stored row r (bottom first) covers z = 1023 - r.

static Rgb TerrainMean(const RgbImage& image, int x0, int x1, int z0, int z1)
{
    return MeanOver(image, x0, x1, MAP - z1, MAP - z0);
}

static bool LooksLikeTarmac(const Rgb& c)
{
    double high = std::fmax(c.r, std::fmax(c.g, c.b)), low = std::fmin(c.r, std::fmin(c.g, c.b));
    return high - low < 20 && high < 140;
}

static bool LooksLikeGrass(const Rgb& c)
{
    return c.g > c.r + 10 && c.g > c.b + 30;
}

TEST(TerrainPicture, RunwayLiesAlongXBesideTheLaunchPoint)
{
    Image image = LoadPicture("Terrain.bmp");
    ASSERT_TRUE(image);
    // Stretches of the runway's north half, clear of its centre line and paint.
    struct Block {
        int x0, x1, z0, z1;
    };
    const Block runway[] = {{280, 300, 229, 238}, {340, 360, 244, 253}, {400, 420, 229, 238}};
    for (const Block& b : runway) {
        EXPECT_TRUE(LooksLikeTarmac(TerrainMean(*image, b.x0, b.x1, b.z0, b.z1))) << "runway at x " << b.x0;
        // The same place with the picture upside down, or turned a quarter,
        // lies in the grass or the hills.
        EXPECT_FALSE(LooksLikeTarmac(TerrainMean(*image, b.x0, b.x1, MAP - b.z1, MAP - b.z0))) << "flipped";
        EXPECT_FALSE(LooksLikeTarmac(TerrainMean(*image, b.z0, b.z1, b.x0, b.x1))) << "turned";
    }
    EXPECT_TRUE(LooksLikeGrass(TerrainMean(*image, 300, 340, 290, 310))) << "grass south of the runway";
    EXPECT_TRUE(LooksLikeGrass(TerrainMean(*image, 500, 540, 236, 246))) << "grass past the runway's end";
}

// ---- Sky box.

static int FacePlaneAxis(const SkyFace& face, float* side)
{
    const SkyCorner& c = face.corners[0];
    const float coordinates[3] = {c.x, c.y, c.z};
    for (int axis = 0; axis < 3; ++axis) {
        bool shared = true;
        for (const SkyCorner& other : face.corners) {
            const float o[3] = {other.x, other.y, other.z};
            shared = shared && o[axis] == coordinates[axis];
        }
        if (shared) {
            *side = coordinates[axis];
            return axis;
        }
    }
    return -1;
}

static float Component(const BoxPoint& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// The texture coordinate at which a face shows a point of its plane: the
// inverse of its corner table, independent of how the generator went forward.
static void TexCoordOnFace(const SkyFace& face, const BoxPoint& p, float* s, float* t)
{
    const SkyCorner& c00 = FaceCornerAt(face, 0, 0);
    const SkyCorner& c10 = FaceCornerAt(face, 1, 0);
    const SkyCorner& c01 = FaceCornerAt(face, 0, 1);
    const float ex[3] = {c10.x - c00.x, c10.y - c00.y, c10.z - c00.z};
    const float ey[3] = {c01.x - c00.x, c01.y - c00.y, c01.z - c00.z};
    const float d[3] = {p.x - c00.x, p.y - c00.y, p.z - c00.z};
    *s = (d[0] * ex[0] + d[1] * ex[1] + d[2] * ex[2]) / (ex[0] * ex[0] + ex[1] * ex[1] + ex[2] * ex[2]);
    *t = (d[0] * ey[0] + d[1] * ey[1] + d[2] * ey[2]) / (ey[0] * ey[0] + ey[1] * ey[1] + ey[2] * ey[2]);
}

static int PixelIndex(float coordinate, int size)
{
    return std::min(size - 1, std::max(0, (int)std::floor(coordinate * size)));
}

class SkyBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int face = 0; face < SKY_FACE_COUNT; ++face) {
            faces[face] = LoadPicture(SKY_FACES[face].fileName);
            ASSERT_TRUE(faces[face]) << SKY_FACES[face].fileName;
        }
    }
    Image faces[SKY_FACE_COUNT];
};

// Every pixel along every edge of every face against the pixel of the
// neighbouring face on the other side of the box's edge.
TEST_F(SkyBoxTest, NeighbouringFacesMeetWithoutSeams)
{
    for (int a = 0; a < SKY_FACE_COUNT; ++a) {
        const RgbImage& pictureA = *faces[a];
        const int size = pictureA.width;
        for (int edge = 0; edge < 4; ++edge) {
            double sum = 0, worst = 0;
            int neighbour = -1;
            for (int i = 0; i < size; ++i) {
                float along = (i + 0.5f) / size;
                float edgeValue = edge % 2 == 0 ? 0.0f : 1.0f;
                float s = edge < 2 ? edgeValue : along, t = edge < 2 ? along : edgeValue;
                int column = PixelIndex(s, size), row = PixelIndex(t, size);
                BoxPoint onEdge = FacePointAt(SKY_FACES[a], s, t);

                float sideA = 0;
                int axisA = FacePlaneAxis(SKY_FACES[a], &sideA);
                for (int b = 0; b < SKY_FACE_COUNT; ++b) {
                    float sideB = 0;
                    int axisB = FacePlaneAxis(SKY_FACES[b], &sideB);
                    if (b != a && axisB != axisA && std::fabs(Component(onEdge, axisB) - sideB) < 1e-4f) {
                        neighbour = b;
                    }
                }
                ASSERT_GE(neighbour, 0);
                float sb = 0, tb = 0;
                TexCoordOnFace(SKY_FACES[neighbour], onEdge, &sb, &tb);
                const RgbImage& pictureB = *faces[neighbour];
                double difference = ColourDistance(PixelAt(pictureA, column, row),
                                                   PixelAt(pictureB, PixelIndex(sb, pictureB.width),
                                                           PixelIndex(tb, pictureB.height)));
                sum += difference;
                worst = std::fmax(worst, difference);
            }
            std::string where = std::string(SKY_FACES[a].fileName) + " edge " + std::to_string(edge) +
                                " against " + SKY_FACES[neighbour].fileName;
            EXPECT_LT(sum / size, 2.0) << where;
            EXPECT_LT(worst, 24.0) << where;
        }
    }
}

// Sky above, ground below: catches a sky painted upside down as a whole,
// which the seams alone would not.
TEST_F(SkyBoxTest, SkyIsAboveAndGroundBelow)
{
    const int size = faces[0]->width;
    for (int face = 0; face < SKY_FACE_COUNT; ++face) {
        float side = 0;
        if (FacePlaneAxis(SKY_FACES[face], &side) == 1) {
            continue;
        }
        Rgb top = MeanOver(*faces[face], 0, size, size - 8, size);
        Rgb bottom = MeanOver(*faces[face], 0, size, 0, 8);
        EXPECT_GT(top.b, top.r + 40) << SKY_FACES[face].fileName << " top edge is not blue sky";
        EXPECT_GT(bottom.g, bottom.b) << SKY_FACES[face].fileName << " bottom edge is not ground";
    }
    Rgb zenith = MeanOver(*faces[3], 0, size, 0, size);
    Rgb nadir = MeanOver(*faces[2], 0, size, 0, size);
    EXPECT_GT(zenith.b, zenith.g) << "Top.bmp";
    EXPECT_GT(nadir.g, nadir.b) << "Bottom.bmp";
}

// ---- Aircraft: the top (nose and rear pictures) and the underside differ
// clearly in colour and brightness.

TEST(AircraftPictures, TopAndUndersideAreEasyToTellApart)
{
    Image front = LoadPicture("acfront.bmp"), back = LoadPicture("acback.bmp"), bottom = LoadPicture("acbottom.bmp");
    ASSERT_TRUE(front && back && bottom);
    auto whole = [](const RgbImage& image) { return MeanOver(image, 0, image.width, 0, image.height); };
    auto brightness = [](const Rgb& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; };
    const Rgb underside = whole(*bottom);
    for (const RgbImage* top : {front.get(), back.get()}) {
        Rgb upper = whole(*top);
        EXPECT_GT(ColourDistance(upper, underside), 120);
        EXPECT_GT(brightness(upper), brightness(underside) + 60);
    }
}

// ---- Settings files.

struct SettingsCase {
    const char* fileName;
    int raceMode;
};

static void PrintTo(const SettingsCase& settings, std::ostream* out)
{
    *out << settings.fileName;
}

class SettingsFileTest : public ::testing::TestWithParam<SettingsCase> {};

static const int VALUE_LINES[] = {2, 5, 8, 11, 14, 17, 20};

static bool IsValueLine(int line)
{
    for (int valueLine : VALUE_LINES) {
        if (valueLine == line) {
            return true;
        }
    }
    return false;
}

TEST_P(SettingsFileTest, HasTwentyPlainLinesWithValuesWhereTheReaderLooks)
{
    std::vector<unsigned char> bytes = ReadBytes(DATA_DIR + "/" + GetParam().fileName);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    std::vector<std::string> lines(1);
    for (unsigned char c : bytes) {
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "not plain ASCII with LF line ends: " << (int)c;
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += (char)c;
        }
    }
    lines.pop_back(); // after the last line end
    ASSERT_EQ(lines.size(), 20u);
    for (int line = 1; line <= 20; ++line) {
        const std::string& text = lines[line - 1];
        // A longer line takes two reads of 80 characters and shifts every later value.
        EXPECT_LE(text.size(), 79u) << "line " << line;
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        bool startsWithNumber = end != text.c_str() && !text.empty() && text[0] != ' ';
        EXPECT_EQ(startsWithNumber, IsValueLine(line)) << "line " << line << ": " << text;
    }
}

// The simulator's own reader, run in a folder holding the file as "Zephyr.ini".
TEST_P(SettingsFileTest, GivesTheDeliveredAircraftThroughTheReader)
{
    char folder[] = "/tmp/zephyr-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::vector<unsigned char> bytes = ReadBytes(DATA_DIR + "/" + GetParam().fileName);
    std::string copy = std::string(folder) + "/Zephyr.ini";
    {
        std::ofstream out(copy, std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder), 0);

    ResetScriptedPlatform();
    g_raceMode = 0;
    g_fullThrust = 0.66f;
    g_aircraft = Aircraft();
    ReadSettingsFile();

    ASSERT_EQ(chdir(previous), 0);
    std::remove(copy.c_str());
    rmdir(folder);

    EXPECT_TRUE(ShownMessageBoxes().empty());
    EXPECT_EQ(g_raceMode, GetParam().raceMode);
    // Balance point 5.35, weight 15 oz, thrust 10 oz, trim 14, both rates
    // 50 percent, derived as the reader documents it.
    const float pounds = 15 / 16.0f;
    const float mass = pounds / 32;
    const float weightArm = (float)(560 - 100 * (double)5.35f) / pounds;
    const float pitchInertia = (float)((mass - 0.029) * weightArm * weightArm * 0.01 + 0.2);
    EXPECT_FLOAT_EQ(g_aircraft.weightForce.y, pounds);
    EXPECT_FLOAT_EQ(g_aircraft.mass, mass);
    EXPECT_NEAR(g_aircraft.weightArm, weightArm, 1e-4);
    EXPECT_NEAR(g_aircraft.pitchInertia, pitchInertia, 1e-5);
    EXPECT_NEAR(g_aircraft.rollInertia, 0.24f + pitchInertia / 4, 1e-5);
    EXPECT_FLOAT_EQ(g_fullThrust, 10 / 16.0f);
    EXPECT_FLOAT_EQ(g_aircraft.thrust, 10 / 16.0f);
    EXPECT_FLOAT_EQ(g_aircraft.elevatorTrim, 14.0f);
    EXPECT_FLOAT_EQ(g_aircraft.aileronRate, 0.5f);
    EXPECT_FLOAT_EQ(g_aircraft.elevatorRate, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Delivered, SettingsFileTest,
                         ::testing::Values(SettingsCase{"Zephyr.ini", 0}, SettingsCase{"Zephyr-race.ini", 1}),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) {
                             return info.param.raceMode == 0 ? std::string("FreeFlight") : std::string("Race");
                         });
