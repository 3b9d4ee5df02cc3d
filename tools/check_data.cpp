// Reads the generated data folder back and checks what the simulator and a
// pilot rely on: file sizes and headers, a low field where the aircraft, the
// eyes and the pylons are, hills around it, the runway where the picture must
// put it, sky faces that meet without seams, an aircraft whose top and
// underside differ, and settings files that the simulator's reader takes as
// meant; then the same of every other flying site, against its Site.txt.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

static Image LoadPicture(const std::string& name, const std::string& folder = DATA_DIR)
{
    return Image(LoadBmpImage((folder + "/" + name).c_str()));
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

// ---- Every flying site, the delivered field among them: what its Site.txt
// says against its files. Its layout moves the delivered field's launch
// points, eye points and race course, and they must stay clear and on open
// ground where it puts them.

struct SiteFolder {
    const char* name;
    std::string path;
};

static void PrintTo(const SiteFolder& site, std::ostream* out)
{
    *out << site.name;
}

static const SiteFolder SITE_FOLDERS[] = {
    {"field", DATA_DIR}, {"airfield", DATA_DIR + "/sites/airfield"},
    {"slope", DATA_DIR + "/sites/slope"}, {"woods", DATA_DIR + "/sites/woods"},
};

struct Rectangle {
    double x0, x1, z0, z1;
};

struct SiteFile {
    std::string name, about;
    std::vector<Rectangle> fields, runways;
    bool hasLake = false;
    double lakeX = 0, lakeZ = 0, lakeRadius = 0;
    bool hasFreeFlight = false, hasRace = false;
    int freeFlightX = 0, freeFlightY = 0, freeFlightZ = 0, raceX = 0, raceZ = 0; // ft, the layout's moves
};

static SiteFile ReadSiteFile(const std::string& folder)
{
    SiteFile site;
    std::ifstream in(folder + "/Site.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        Rectangle r = {0, 0, 0, 0};
        if (word == "name") {
            words >> site.name;
        } else if (word == "about") {
            std::getline(words >> std::ws, site.about);
        } else if (word == "field" && words >> r.x0 >> r.x1 >> r.z0 >> r.z1) {
            site.fields.push_back(r);
        } else if (word == "runway" && words >> r.x0 >> r.x1 >> r.z0 >> r.z1) {
            site.runways.push_back(r);
        } else if (word == "lake") {
            site.hasLake = static_cast<bool>(words >> site.lakeX >> site.lakeZ >> site.lakeRadius);
        } else if (word == "free-flight-offset") {
            site.hasFreeFlight = static_cast<bool>(words >> site.freeFlightX >> site.freeFlightY >> site.freeFlightZ);
        } else if (word == "race-offset") {
            site.hasRace = static_cast<bool>(words >> site.raceX >> site.raceZ);
        }
    }
    return site;
}

static bool Inside(const Rectangle& r, double margin, int x, int z)
{
    return x >= r.x0 - margin && x <= r.x1 + margin && z >= r.z0 - margin && z <= r.z1 + margin;
}

class SiteTest : public ::testing::TestWithParam<SiteFolder> {
protected:
    void SetUp() override
    {
        heights = ReadBytes(GetParam().path + "/Terrain.raw");
        site = ReadSiteFile(GetParam().path);
        ASSERT_EQ(heights.size(), 1048576u) << GetParam().path;
        ASSERT_FALSE(site.fields.empty()) << "Site.txt names no field";
    }
    int At(int x, int z) const { return heights[((z % MAP + MAP) % MAP) * MAP + (x % MAP + MAP) % MAP]; }
    // The lookup of a race, which flattens the landscape to a fifth.
    int RaceAt(int x, int z) const { return (int)(At(x, z) * 0.2f); }
    bool InAnyField(double margin, int x, int z) const
    {
        for (const Rectangle& r : site.fields) {
            if (Inside(r, margin, x, z)) {
                return true;
            }
        }
        return false;
    }
    std::vector<unsigned char> heights;
    SiteFile site;
};

TEST_P(SiteTest, SiteFileNamesTheSiteAndSaysWhatItIs)
{
    EXPECT_EQ(site.name, GetParam().name);
    EXPECT_GE(site.about.size(), 20u);
    EXPECT_LE(site.about.size(), 90u) << "one line of the list of sites";
    EXPECT_TRUE(site.hasFreeFlight) << "Site.txt says nowhere where free flight is flown";
    EXPECT_TRUE(site.hasRace) << "Site.txt says nowhere where the race is flown";
}

// Where the judge counts a landing the ground is the mown field, low and
// flat; the field's hedge and a few feet of bank round it lie 10 ft outside.
TEST_P(SiteTest, FieldIsLowAndFlatWhereTheJudgeCountsIt)
{
    int highest = 0, steepest = 0;
    for (const Rectangle& r : site.fields) {
        for (int z = (int)r.z0; z <= (int)r.z1; ++z) {
            for (int x = (int)r.x0; x <= (int)r.x1; ++x) {
                highest = std::max(highest, At(x, z));
                steepest = std::max(steepest, std::max(std::abs(At(x + 1, z) - At(x, z)), std::abs(At(x, z + 1) - At(x, z))));
            }
        }
    }
    EXPECT_LE(highest, 6);
    EXPECT_LE(steepest, 1) << "a bump in the field";

    const int fieldAltitude = 12;
    int low = 0, lowOutside = 0;
    for (int z = 0; z < MAP; ++z) {
        for (int x = 0; x < MAP; ++x) {
            if (At(x, z) > fieldAltitude) {
                continue;
            }
            ++low;
            lowOutside += !InAnyField(10, x, z);
        }
    }
    ASSERT_GT(low, 0);
    EXPECT_LE(lowOutside, low / 100) << lowOutside << " of " << low << " samples at or below 12 ft lie off the field";
}

// Water lies flat and above the judged height: a touchdown on it is never a landing.
TEST_P(SiteTest, LakeIsLevelAndNeverALandingField)
{
    if (!site.hasLake) {
        GTEST_SKIP() << "no lake";
    }
    int lowest = 255, highest = 0;
    for (int z = (int)(site.lakeZ - site.lakeRadius); z <= site.lakeZ + site.lakeRadius; ++z) {
        for (int x = (int)(site.lakeX - site.lakeRadius); x <= site.lakeX + site.lakeRadius; ++x) {
            double dx = x - site.lakeX, dz = z - site.lakeZ;
            if (dx * dx + dz * dz > site.lakeRadius * site.lakeRadius) {
                continue;
            }
            lowest = std::min(lowest, At(x, z));
            highest = std::max(highest, At(x, z));
        }
    }
    EXPECT_GT(lowest, 12);
    EXPECT_EQ(highest, lowest) << "the water is not level";
}

// The launch points, the eye points and the pylons' feet lie where the
// site's layout puts them: on the field, or on open grass above it, well
// above or on the ground; the ground round the pylons is mown grass.
TEST_P(SiteTest, LaunchEyesAndPylonsAreClearOnOpenGround)
{
    struct Point {
        const char* name;
        int x, y, z;
    };
    const int fx = site.freeFlightX, fy = site.freeFlightY, fz = site.freeFlightZ, rx = site.raceX, rz = site.raceZ;
    const Point points[] = {
        {"free-flight launch", 300 + fx, 36 + fy, 241 + fz}, {"race launch", 420 + rx, 15, 290 + rz},
        {"eye 1", 280 + fx, 35 + fy, 225 + fz},              {"eye 2", 350 + fx, 12 + fy, 225 + fz},
        {"race eye 2", 435 + rx, 12, 225 + rz},              {"pylon 0", 270 + rx, 0, 350 + rz},
        {"pylon 1", 600 + rx, 0, 350 + rz},
    };
    Image terrain = LoadPicture("Terrain.bmp", GetParam().path);
    ASSERT_TRUE(terrain);
    for (const Point& p : points) {
        bool onGrass = LooksLikeGrass(TerrainMean(*terrain, p.x - 8, p.x + 8, p.z - 8, p.z + 8));
        EXPECT_TRUE(InAnyField(0, p.x, p.z) || onGrass) << p.name << " lies off the field, not on open grass";
        for (int dz = -8; dz <= 8; ++dz) {
            for (int dx = -8; dx <= 8; ++dx) {
                EXPECT_LE(At(p.x + dx, p.z + dz), std::max(6, p.y - 6)) << p.name;
            }
        }
    }
    for (int pylonX : {270 + rx, 600 + rx}) {
        EXPECT_TRUE(InAnyField(0, pylonX, 350 + rz)) << "pylon at " << pylonX << " off the field";
        EXPECT_TRUE(LooksLikeGrass(TerrainMean(*terrain, pylonX - 12, pylonX - 4, 346 + rz, 356 + rz)))
            << "west of pylon at " << pylonX;
        EXPECT_TRUE(LooksLikeGrass(TerrainMean(*terrain, pylonX + 5, pylonX + 13, 346 + rz, 356 + rz)))
            << "east of pylon at " << pylonX;
    }
}

// The race flies at 15 to 40 ft round both pylons and back through the gate:
// over the whole course and 60 ft round it the flattened ground stays low.
TEST_P(SiteTest, RaceCourseCanBeFlown)
{
    int highest = 0;
    for (int z = 260 + site.raceZ; z <= 420 + site.raceZ; ++z) {
        for (int x = 210 + site.raceX; x <= 660 + site.raceX; ++x) {
            highest = std::max(highest, RaceAt(x, z));
        }
    }
    EXPECT_LE(highest, 10);
}

TEST_P(SiteTest, GroundIsSmoothAndBelowTheCeiling)
{
    int steepest = 0, highest = 0;
    for (int z = 0; z < MAP; ++z) {
        for (int x = 0; x < MAP; ++x) {
            highest = std::max(highest, At(x, z));
            steepest = std::max(steepest, std::abs(At(x + 1, z) - At(x, z)));
            steepest = std::max(steepest, std::abs(At(x, z + 1) - At(x, z)));
        }
    }
    EXPECT_LE(highest, 250);
    EXPECT_LE(steepest, 6);
}

TEST_P(SiteTest, RunwayIsWhereTheSiteFileSays)
{
    if (site.runways.empty()) {
        GTEST_SKIP() << "a grass field";
    }
    Image image = LoadPicture("Terrain.bmp", GetParam().path);
    ASSERT_TRUE(image);
    const Rectangle& r = site.runways[0];
    for (double along = 0.15; along < 0.9; along += 0.3) {
        int x0 = (int)(r.x0 + along * (r.x1 - r.x0));
        EXPECT_TRUE(LooksLikeTarmac(TerrainMean(*image, x0, x0 + 20, (int)r.z0 + 4, (int)r.z0 + 13))) << "runway at x " << x0;
    }
    EXPECT_TRUE(LooksLikeGrass(TerrainMean(*image, (int)r.x0 + 50, (int)r.x0 + 90, (int)r.z1 + 33, (int)r.z1 + 53)))
        << "grass beside the runway";
}

TEST_P(SiteTest, PicturesAreWhatTheProgramDecodes)
{
    for (const PictureFile& expected : PICTURES) {
        Image image = LoadPicture(expected.name, GetParam().path);
        ASSERT_TRUE(image) << expected.name;
        EXPECT_EQ(image->width, expected.width) << expected.name;
        EXPECT_EQ(image->height, expected.height) << expected.name;
    }
}

// Each face's edges against its neighbours', as for the delivered sky, and
// sky above, ground below.
TEST_P(SiteTest, SkyFacesMeetWithoutSeamsSkyAboveGroundBelow)
{
    Image faces[SKY_FACE_COUNT];
    for (int face = 0; face < SKY_FACE_COUNT; ++face) {
        faces[face] = LoadPicture(SKY_FACES[face].fileName, GetParam().path);
        ASSERT_TRUE(faces[face]) << SKY_FACES[face].fileName;
    }
    for (int a = 0; a < SKY_FACE_COUNT; ++a) {
        const int size = faces[a]->width;
        float sideA = 0;
        int axisA = FacePlaneAxis(SKY_FACES[a], &sideA);
        double worst = 0;
        for (int edge = 0; edge < 4; ++edge) {
            for (int i = 0; i < size; ++i) {
                float along = (i + 0.5f) / size, edgeValue = edge % 2 == 0 ? 0.0f : 1.0f;
                float s = edge < 2 ? edgeValue : along, t = edge < 2 ? along : edgeValue;
                BoxPoint onEdge = FacePointAt(SKY_FACES[a], s, t);
                for (int b = 0; b < SKY_FACE_COUNT; ++b) {
                    float sideB = 0;
                    int axisB = FacePlaneAxis(SKY_FACES[b], &sideB);
                    if (b == a || axisB == axisA || std::fabs(Component(onEdge, axisB) - sideB) >= 1e-4f) {
                        continue;
                    }
                    float sb = 0, tb = 0;
                    TexCoordOnFace(SKY_FACES[b], onEdge, &sb, &tb);
                    worst = std::fmax(worst, ColourDistance(PixelAt(*faces[a], PixelIndex(s, size), PixelIndex(t, size)),
                                                            PixelAt(*faces[b], PixelIndex(sb, size), PixelIndex(tb, size))));
                }
            }
        }
        EXPECT_LT(worst, 24.0) << SKY_FACES[a].fileName;
        if (axisA != 1) {
            Rgb top = MeanOver(*faces[a], 0, size, size - 8, size), bottom = MeanOver(*faces[a], 0, size, 0, 8);
            EXPECT_GT(top.b, top.r + 15) << SKY_FACES[a].fileName << " top edge is not sky";
            EXPECT_GT(bottom.g, bottom.b) << SKY_FACES[a].fileName << " bottom edge is not ground";
        }
    }
}

// Every site its own: no two share a height map, a ground picture or a sky.
TEST(Sites, EachHasItsOwnGroundAndSky)
{
    for (const char* file : {"Terrain.raw", "Terrain.bmp", "Front.bmp", "Top.bmp"}) {
        for (size_t a = 0; a < std::size(SITE_FOLDERS); ++a) {
            for (size_t b = a + 1; b < std::size(SITE_FOLDERS); ++b) {
                EXPECT_NE(ReadBytes(SITE_FOLDERS[a].path + "/" + file), ReadBytes(SITE_FOLDERS[b].path + "/" + file))
                    << file << ": " << SITE_FOLDERS[a].name << " and " << SITE_FOLDERS[b].name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySite, SiteTest, ::testing::ValuesIn(SITE_FOLDERS),
                         [](const ::testing::TestParamInfo<SiteFolder>& info) { return std::string(info.param.name); });
