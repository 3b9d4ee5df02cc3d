// The BMP decoder: exact RGB rows for each layout, rejection of damaged or
// hostile files, reading from disk, and the fuzz seed corpus.
#include "bmp/bmp_decoder.h"

#include "bmp_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace.
// Without it a failing case would be printed as a dump of the fixture instead of its name.
void PrintTo(const BmpFixture& fixture, std::ostream* out)
{
    *out << fixture.name;
}

namespace {

// Pictures from the decoder are given back through FreeRgbImage, not delete. A unique_ptr does not
// call its deleter on null, so a rejected file needs no special handling.
struct ImageDeleter {
    void operator()(RgbImage* image) const { FreeRgbImage(image); }
};
typedef std::unique_ptr<RgbImage, ImageDeleter> ImagePtr;

// Decodes from a block of exactly the given bytes, so reading past them trips AddressSanitizer.
ImagePtr Decode(const std::vector<unsigned char>& bytes)
{
    // The vector may have spare capacity behind its last byte, where a read too far could go
    // unnoticed; a separate array has none.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    return ImagePtr(DecodeBmpImage(bytes.empty() ? nullptr : exact.get(), bytes.size()));
}

// Copies width * height * 3 bytes, so it relies on rows being packed without padding. The cast to
// size_t comes first to keep the product out of int arithmetic.
std::vector<unsigned char> PixelsOf(const RgbImage& image)
{
    return std::vector<unsigned char>(image.pixels, image.pixels + size_t(image.width) * image.height * 3);
}

// Writes the lowest byte first, as BMP files store numbers, whatever the host's byte order. Signed
// values come in converted to uint32_t, so -2 is stored as FE FF FF FF. A position outside the
// file makes at() throw.
void SetU32(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes.at(at + i) = (value >> (8 * i)) & 0xFF;
}

// Offsets of the fields the rejection cases damage.
const size_t AT_PIXEL_OFFSET = 10;
// The file header takes 14 bytes, so the information header begins here with its own size, and the
// offsets below count from the start of the file.
const size_t AT_HEADER_SIZE = 14;
const size_t AT_WIDTH = 18;
const size_t AT_HEIGHT = 22;
const size_t AT_BITS = 28;
// The 12-byte core header has 16-bit sides, so its bit count comes earlier: 14 + 4 + 2 + 2 + 2 =
// 24, against 28 in the larger headers.
const size_t AT_CORE_BITS = 24;
const size_t AT_COMPRESSION = 30;
const size_t AT_COLOURS_USED = 46;
// 14 + 40 = 54 serves two layouts: masks that follow a 40-byte header, and the mask fields inside
// the longer headers, begin at the same place.
const size_t AT_RED_MASK = 54;
const size_t AT_BLUE_MASK = 62;

// Values of the compression field: plain pixels, three channel masks, and masks with a fourth one
// for alpha.
const uint32_t NONE = 0, BITFIELDS = 3, ALPHA_BITFIELDS = 6;

// An unknown name fails the test but still returns an empty fixture. ADD_FAILURE is used because
// the fatal macros return without a value, which this function cannot do.
BmpFixture CorpusFixture(const std::string& name)
{
    for (const BmpFixture& fixture : CorpusFixtures())
        if (name == fixture.name)
            return fixture;
    ADD_FAILURE() << "no corpus fixture " << name;
    return {};
}

// ---- Conventions, checked on bytes written by hand ------------------------

// A 3 by 2 picture at 24 bits per pixel: rows of 9 bytes padded to 12 in the file.
std::vector<unsigned char> HandWritten3By2(int32_t height)
{
    // 78 is 54 bytes of headers plus two rows of 12. The palette test below reuses this header for
    // files of 66 and 70 bytes without changing that field, so the decoder must go by the real
    // length.
    std::vector<unsigned char> file = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header, pixels at 54
        40, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, // header: 3 wide, height patched below
        24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    };
    SetU32(file, AT_HEIGHT, uint32_t(height));
    // Pixels blue first; the padding bytes are not zero, so using them shows.
    std::vector<unsigned char> lower = {0x12, 0x11, 0x10, 0x22, 0x21, 0x20, 0x32, 0x31, 0x30, 0xEE, 0xEE, 0xEE};
    std::vector<unsigned char> upper = {0x42, 0x41, 0x40, 0x52, 0x51, 0x50, 0x62, 0x61, 0x60, 0xEE, 0xEE, 0xEE};
    // A positive height means that the file stores the bottom row first, a negative one the top
    // row first. Swapping the rows with the sign makes both files show the same picture, so one
    // expected result serves both.
    const std::vector<unsigned char>& first = height > 0 ? lower : upper;
    const std::vector<unsigned char>& second = height > 0 ? upper : lower;
    file.insert(file.end(), first.begin(), first.end());
    file.insert(file.end(), second.begin(), second.end());
    return file;
}

// Each triple is the file's in reverse, 12 11 10 becoming 10 11 12, and no padding byte EE
// appears.
const std::vector<unsigned char> RGB_3_BY_2 = {
    0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x30, 0x31, 0x32, // bottom row
    0x40, 0x41, 0x42, 0x50, 0x51, 0x52, 0x60, 0x61, 0x62, // top row
};

TEST(BmpConventions, ThreeByTwoGivesEighteenPackedBytesBottomRowFirst)
{
    ImagePtr image = Decode(HandWritten3By2(2));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(PixelsOf(*image), RGB_3_BY_2);
}

TEST(BmpConventions, TopDownRowsComeOutBottomRowFirst)
{
    ImagePtr image = Decode(HandWritten3By2(-2));
    ASSERT_NE(image, nullptr);
    // The file says -2: the sign tells the row order and must not reach the caller.
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(PixelsOf(*image), RGB_3_BY_2);
}

// The leftmost pixel of a byte is in its highest bits, palette entries are
// blue, green, red, unused.
TEST(BmpConventions, PackedPaletteIndicesRunFromTheHighBits)
{
    struct Case {
        uint16_t bits;
        unsigned char firstByte; // indices 1, 0, 1 (1 bit) or 1, 2, 0 (4 bits)
        std::vector<unsigned char> rgb;
    };
    const unsigned char palette[] = {0x03, 0x02, 0x01, 0, 0x13, 0x12, 0x11, 0, 0x23, 0x22, 0x21, 0};
    // 0xA0 is 1010 0000, so three one-bit pixels read 1, 0, 1. At four bits 0x12 gives 1 and 2,
    // and the next byte, 0x0F, gives 0 for the third pixel. Its low half, 15, lies past both the
    // width and the three-entry palette, and must be ignored rather than rejected.
    const Case cases[] = {
        {1, 0xA0, {0x11, 0x12, 0x13, 0x01, 0x02, 0x03, 0x11, 0x12, 0x13}},
        {4, 0x12, {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x01, 0x02, 0x03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        uint32_t colours = c.bits == 1 ? 2 : 3;
        std::vector<unsigned char> file = HandWritten3By2(1);
        // Keeps the 54 header bytes and drops the 24-bit pixels; the palette and a single row of 4
        // bytes are appended below.
        file.resize(54);
        // The pixels start after the palette of 4-byte entries: 54 + 8 = 62 for two colours, 54 +
        // 12 = 66 for three.
        SetU32(file, AT_PIXEL_OFFSET, 54 + 4 * colours);
        file[AT_BITS] = (unsigned char)c.bits;
        SetU32(file, AT_COLOURS_USED, colours);
        file.insert(file.end(), palette, palette + 4 * colours);
        // The index 0 in the second byte of a 4-bit row covers the third pixel.
        file.insert(file.end(), {c.firstByte, 0x0F, 0xFF, 0xFF});
        ImagePtr image = Decode(file);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(PixelsOf(*image), c.rgb);
    }
}

// ---- Every layout we read ------------------------------------------------

std::vector<uint32_t> GreyRamp(int count)
{
    // Multiplying by 0x010101 puts the index into all three channels, so entry 128 is 0x808080. A
    // count above 256 would carry from one channel into the next.
    std::vector<uint32_t> palette;
    for (int i = 0; i < count; i++)
        palette.push_back(uint32_t(i) * 0x010101);
    return palette;
}

// The corpus seeds plus layouts that are too big or too rare for the corpus.
std::vector<BmpFixture> AcceptedFixtures()
{
    std::vector<BmpFixture> fixtures = CorpusFixtures();
    // The fields run: name, header size, width, height, bits, compression, masks in the order red,
    // green, blue, alpha, palette, colour count, then pairs of a stored pixel value and the
    // 0xRRGGBB it must decode to. A negative height is a top-down file.
    std::vector<BmpFixture> more = {
        // The full palette when the colour count is 0.
        {"bpp8_full_palette", 40, 5, 3, 8, NONE, {}, GreyRamp(256), 0,
         {{255, 0xFFFFFF}, {0, 0x000000}, {128, 0x808080}, {7, 0x070707}}},
        // A colour count above 2^bits: only the first 2^bits entries can be
        // used, so only they need to be in the file.
        {"bpp1_colours_used_too_many", 40, 5, 3, 1, NONE, {}, {0xFF0000, 0x0000FF, 0x00FF00}, 256,
         {{0, 0xFF0000}, {1, 0x0000FF}}},
        {"bpp8_topdown", 40, 5, -3, 8, NONE, {}, {0x112233, 0x445566, 0x778899, 0xAABBCC}, 4,
         {{3, 0xAABBCC}, {0, 0x112233}, {1, 0x445566}, {2, 0x778899}}},
        // 33 pixels of one bit cross into a second 32-bit word of the row.
        {"bpp1_wide", 40, 33, 2, 1, NONE, {}, {0x000000, 0xFFFFFF}, 2, {{1, 0xFFFFFF}, {0, 0x000000}}},
        {"bpp24_wide", 40, 37, 3, 24, NONE, {}, {}, 0, {{0x010203, 0x010203}, {0xFEFDFC, 0xFEFDFC}, {0, 0}}},
        {"bpp1_core", 12, 5, 3, 1, NONE, {}, {0xFF8000, 0x0080FF}, 0, {{1, 0x0080FF}, {0, 0xFF8000}}},
        {"bpp24_core", 12, 5, 3, 24, NONE, {}, {}, 0, {{0x123456, 0x123456}, {0x654321, 0x654321}}},
        // Image editors write the large headers with zero masks for plain layouts.
        {"bpp24_v5_plain", 124, 5, 3, 24, NONE, {0, 0, 0, 0}, {}, 0, {{0x123456, 0x123456}, {0x00FF00, 0x00FF00}}},
        {"bpp32_v5_plain", 124, 5, 3, 32, NONE, {0, 0, 0, 0}, {}, 0, {{0x80123456, 0x123456}, {0x00FF00, 0x00FF00}}},
        {"bpp16_v4_plain", 108, 5, 3, 16, NONE, {0, 0, 0, 0}, {}, 0, {{0x7C00, 0xFF0000}, {0x001F, 0x0000FF}}},
        {"bpp8_v4", 108, 5, 3, 8, NONE, {}, {0x123456, 0x654321}, 2, {{1, 0x654321}, {0, 0x123456}}},
        {"bpp16_rgb_masks_header", 52, 5, 3, 16, BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}, 0,
         {{0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x0001, 0x000008}}},
        {"bpp32_rgba_masks_header", 56, 5, 3, 32, BITFIELDS, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}, {}, 0,
         {{0x336699CC, 0x996633}, {0x000000FF, 0x000000}}},
        {"bpp32_alpha_bitfields", 40, 5, 3, 32, ALPHA_BITFIELDS,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {}, 0, {{0x40ABCDEF, 0xABCDEF}, {0xC0000001, 0x000001}}},
        // Channels of 10 bits and of one bit: 512 of 1023 is 127.6.
        {"bpp32_10_10_10", 40, 5, 3, 32, BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}, {}, 0,
         {{0x3FFFFFFF, 0xFFFFFF}, {0x20000000, 0x800000}, {0xC0000000, 0x000000}}},
        {"bpp16_one_bit_channels", 40, 5, 3, 16, BITFIELDS, {0x0004, 0x0002, 0x0001}, {}, 0,
         {{0x0005, 0xFF00FF}, {0xFFFA, 0x00FF00}}},
        {"bpp32_full_width_mask", 40, 5, 3, 32, BITFIELDS, {0xFFFFFFFF, 0x0000FF00, 0x000000FF}, {}, 0,
         {{0xFFFFFFFF, 0xFFFFFF}, {0x00000000, 0x000000}}},
    };
    // Channels are scaled to 0..255 and rounded to the nearest: 512 of 1023 must give 0x80, not
    // 0x7F, and 1 of 31 gives 8. With the full-width mask the value times 255 no longer fits in 32
    // bits. In the RGBA case 0x336699CC has red in bits 8 to 15, green in 16 to 23 and blue in 24
    // to 31, hence 0x996633.
    fixtures.insert(fixtures.end(), more.begin(), more.end());
    return fixtures;
}

// Carries one fixture per test. The decoding test and the two file tests further down all run on
// the whole accepted list.
class BmpLayouts : public testing::TestWithParam<BmpFixture> {};

TEST_P(BmpLayouts, DecodeToTheExpectedRows)
{
    const BmpFixture& fixture = GetParam();
    ImagePtr image = Decode(WriteBmp(fixture));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, fixture.width);
    EXPECT_EQ(image->height, std::abs(fixture.height));
    EXPECT_EQ(PixelsOf(*image), ExpectedRgb(fixture));
}

// GoogleTest allows only letters, digits and underscores here and needs unique names, so two
// fixtures must not differ in punctuation alone. The cast matters because isalnum is undefined for
// negative char values.
std::string TestNameOf(const testing::TestParamInfo<BmpFixture>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum((unsigned char)c))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Accepted, BmpLayouts, testing::ValuesIn(AcceptedFixtures()), TestNameOf);

// ---- Damaged and hostile files --------------------------------------------

struct Damage {
    // One way to spoil a good file. The base is decoded before the change is applied, so a
    // rejection afterwards is due to the change and not to a broken fixture.
    const char* name;
    BmpFixture base; // decodes before the damage
    // Works on the written file in place and may shorten or lengthen it.
    std::function<void(std::vector<unsigned char>&)> apply;
};

// A picture of one bit per pixel, so that even sides past the limit make a small file.
BmpFixture OneBitPicture(int32_t width, int32_t height)
{
    // A width of 16384 takes 2048 bytes per row, and a height of 16384 takes 4 bytes for each
    // one-pixel row, 64 KiB in all.
    return {"one bit", 40, width, height, 1, NONE, {}, {0x000000, 0xFFFFFF}, 2, {{0, 0}, {1, 0xFFFFFF}}};
}

TEST(BmpRejects, DamagedFilesGiveNoPicture)
{
    // These helpers return the change to be made later. They capture by value because their
    // parameters are gone by the time the loop applies it.
    auto setU32 = [](size_t at, uint32_t value) {
        return [=](std::vector<unsigned char>& b) { SetU32(b, at, value); };
    };
    auto setByte = [](size_t at, unsigned char value) {
        return [=](std::vector<unsigned char>& b) { b.at(at) = value; };
    };
    auto cutTo = [](size_t size) { return [=](std::vector<unsigned char>& b) { b.resize(size); }; };
    // Sets sides just past the limit and also gives the file the length such a picture needs, so
    // that the limit itself is tested and not missing bytes. A width of 16385 needs 513 words,
    // 2052 bytes instead of 2048.
    auto widen = [](int32_t width, int32_t height) {
        return [=](std::vector<unsigned char>& b) {
            SetU32(b, AT_WIDTH, uint32_t(width));
            SetU32(b, AT_HEIGHT, uint32_t(height));
            b.resize(WriteBmp(OneBitPicture(width, height)).size());
        };
    };
    // Some numbers come from the layout. Three rows of 16 bytes after 54 make 102, so cutting to
    // 101 loses the last byte. A file of 60 bytes ends inside the second mask, which starts at 58.
    // The first index after three palette entries is at 54 + 3 * 4, and the value 3 is one past
    // the last entry. A colour count of 0 at 8 bits means 256 entries, far more than that file
    // holds.
    const Damage damages[] = {
        {"empty input", CorpusFixture("bpp24.bmp"), cutTo(0)},
        {"file header only", CorpusFixture("bpp24.bmp"), cutTo(14)},
        {"cut inside the information header", CorpusFixture("bpp24.bmp"), cutTo(40)},
        {"cut inside the V5 header", CorpusFixture("bpp32_v5_rgba.bmp"), cutTo(100)},
        {"last byte of the pixels missing", CorpusFixture("bpp24.bmp"), cutTo(101)},
        {"bad signature", CorpusFixture("bpp24.bmp"), setByte(1, 'A')},
        {"header size 0", CorpusFixture("bpp24.bmp"), setU32(AT_HEADER_SIZE, 0)},
        {"header size 41", CorpusFixture("bpp24.bmp"), setU32(AT_HEADER_SIZE, 41)},
        {"header size 64 (OS/2 2.x)", CorpusFixture("bpp24.bmp"), setU32(AT_HEADER_SIZE, 64)},
        {"V5 header size in a file too short for it", CorpusFixture("bpp24.bmp"), setU32(AT_HEADER_SIZE, 124)},
        {"width 0", CorpusFixture("bpp24.bmp"), setU32(AT_WIDTH, 0)},
        {"height 0", CorpusFixture("bpp24.bmp"), setU32(AT_HEIGHT, 0)},
        {"negative width", CorpusFixture("bpp24.bmp"), setU32(AT_WIDTH, uint32_t(-5))},
        {"width above 16384", OneBitPicture(16384, 1), widen(16385, 1)},
        {"height above 16384", OneBitPicture(1, 16384), widen(1, 16385)},
        {"top-down height above 16384", OneBitPicture(1, -16384), widen(1, -16385)},
        {"most negative height", CorpusFixture("bpp24.bmp"), setU32(AT_HEIGHT, uint32_t(INT32_MIN))},
        {"16384 by 16384 at 32 bits in a tiny file", CorpusFixture("bpp32.bmp"),
         [](std::vector<unsigned char>& b) {
             // Both sides are within the limit, but the rows would take 16384 * 16384 * 4 bytes, 1
             // GiB. The refusal has to come from comparing that with the file's real length.
             SetU32(b, AT_WIDTH, 16384);
             SetU32(b, AT_HEIGHT, 16384);
         }},
        {"pixel offset at the end", CorpusFixture("bpp24.bmp"),
         [](std::vector<unsigned char>& b) { SetU32(b, AT_PIXEL_OFFSET, uint32_t(b.size())); }},
        {"pixel offset one row too far", CorpusFixture("bpp24.bmp"), setU32(AT_PIXEL_OFFSET, 54 + 16)},
        {"pixel offset near 4 GiB", CorpusFixture("bpp24.bmp"), setU32(AT_PIXEL_OFFSET, 0xFFFFFFFF)},
        {"palette index past the palette", CorpusFixture("bpp8.bmp"), setByte(54 + 3 * 4, 3)},
        {"palette past the end of the file", CorpusFixture("bpp8.bmp"), setU32(AT_COLOURS_USED, 0)},
        {"zero red mask", CorpusFixture("bpp16_565.bmp"), setU32(AT_RED_MASK, 0)},
        {"zero blue mask in a V5 header", CorpusFixture("bpp32_v5_rgba.bmp"), setU32(AT_BLUE_MASK, 0)},
        {"mask with a gap", CorpusFixture("bpp16_565.bmp"), setU32(AT_RED_MASK, 0xF0F0)},
        {"mask beyond 16 bits", CorpusFixture("bpp16_565.bmp"), setU32(AT_RED_MASK, 0x1F0000)},
        {"masks past the end of the file", CorpusFixture("bpp16_565.bmp"), cutTo(60)},
        {"run-length 8 bits", CorpusFixture("bpp8.bmp"), setU32(AT_COMPRESSION, 1)},
        {"run-length 4 bits", CorpusFixture("bpp4.bmp"), setU32(AT_COMPRESSION, 2)},
        {"JPEG inside", CorpusFixture("bpp24.bmp"), setU32(AT_COMPRESSION, 4)},
        {"unknown compression", CorpusFixture("bpp24.bmp"), setU32(AT_COMPRESSION, 0x7FFFFFFF)},
        {"masks at 24 bits", CorpusFixture("bpp24.bmp"), setU32(AT_COMPRESSION, BITFIELDS)},
        {"masks on a palette picture", CorpusFixture("bpp8.bmp"), setU32(AT_COMPRESSION, BITFIELDS)},
        {"0 bits per pixel", CorpusFixture("bpp24.bmp"), setByte(AT_BITS, 0)},
        {"2 bits per pixel", CorpusFixture("bpp8.bmp"), setByte(AT_BITS, 2)},
        {"64 bits per pixel", CorpusFixture("bpp32.bmp"), setByte(AT_BITS, 64)},
        {"16 bits per pixel with the OS/2 header", CorpusFixture("bpp4_core.bmp"), setByte(AT_CORE_BITS, 16)},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::vector<unsigned char> bytes = WriteBmp(damage.base);
        // Fatal, because a base that does not decode would make the check after the damage pass
        // for the wrong reason.
        ASSERT_NE(Decode(bytes), nullptr);
        damage.apply(bytes);
        EXPECT_EQ(Decode(bytes), nullptr);
    }
}

// ---- Reading files ------------------------------------------------------------

std::string TempPath(const char* name)
{
    return testing::TempDir() + "zephyr_bmp_" + name;
}

// Binary mode keeps the bytes as they are. The stream closes on return, so the file is complete
// before a loader opens it.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(BmpFiles, LoadReadsTheWholeFile)
{
    // A top-down file, so the row order is checked through the disk path as well.
    BmpFixture fixture = CorpusFixture("bpp24_topdown.bmp");
    std::string path = TempPath("load.bmp");
    WriteFile(path, WriteBmp(fixture));
    ImagePtr image(LoadBmpImage(path.c_str()));
    // Removed before the checks, because a failing ASSERT returns at once and would leave the file
    // behind.
    std::remove(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), ExpectedRgb(fixture));
}

// Far more than any picture the decoder accepts; the tail is a hole in a
// sparse file, so it costs no disk. Only the declared rows may be read.
const uintmax_t TRAILING_BYTES = uintmax_t(4) << 30;

TEST_P(BmpLayouts, LoadIgnoresWhatFollowsThePixels)
{
    const BmpFixture& fixture = GetParam();
    std::string path = TempPath(("trailing_" + std::to_string(getpid()) + ".bmp").c_str()); // tests run side by side
    std::vector<unsigned char> bytes = WriteBmp(fixture);
    WriteFile(path, bytes);
    // Growing the file this way adds zeros without writing them. The total is above 4 GiB, so a
    // length held in 32 bits would wrap to a small number and the picture would be refused.
    std::filesystem::resize_file(path, bytes.size() + TRAILING_BYTES);
    ImagePtr image(LoadBmpImage(path.c_str()));
    std::remove(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), ExpectedRgb(fixture));
}

TEST_P(BmpLayouts, LoadRejectsAFileCutShortOfItsRows)
{
    const BmpFixture& fixture = GetParam();
    std::string path = TempPath(("short_" + std::to_string(getpid()) + ".bmp").c_str());
    std::vector<unsigned char> bytes = WriteBmp(fixture);
    // One missing byte is enough. Where a row ends in padding, as 15 bytes of pixels padded to 16
    // do, it is a padding byte that goes, so the loader must insist on whole padded rows even
    // though padding never reaches the picture.
    bytes.pop_back();
    WriteFile(path, bytes);
    ImagePtr image(LoadBmpImage(path.c_str()));
    std::remove(path.c_str());
    EXPECT_EQ(image, nullptr);
}

TEST(BmpFiles, UnreadableOrForeignFilesGiveNoPicture)
{
    std::string missing = TempPath("missing.bmp");
    // A file left by an earlier run would spoil this case, so it is deleted first; failing to find
    // one does not matter.
    std::remove(missing.c_str());
    std::string empty = TempPath("empty.bmp");
    WriteFile(empty, {});
    std::string text = TempPath("text.bmp");
    // The signature is right but the text is only 43 bytes long, less than the 54 that a file
    // header and a 40-byte header take, so it must be refused after the first check.
    const std::string words = "BM is not enough to make a picture of this.";
    WriteFile(text, std::vector<unsigned char>(words.begin(), words.end()));
    std::string folder = TempPath("folder.bmp");
    // On Linux a folder can be opened for reading and fails only when read, so a successful open
    // is not enough for the loader. Creating one that already exists is no error.
    std::filesystem::create_directory(folder);

    EXPECT_EQ(ImagePtr(LoadBmpImage(nullptr)), nullptr);
    EXPECT_EQ(ImagePtr(LoadBmpImage(missing.c_str())), nullptr);
    EXPECT_EQ(ImagePtr(LoadBmpImage(empty.c_str())), nullptr);
    EXPECT_EQ(ImagePtr(LoadBmpImage(text.c_str())), nullptr);
    EXPECT_EQ(ImagePtr(LoadBmpImage(folder.c_str())), nullptr);

    // The checks above are EXPECTs, which do not return, so this clean-up is reached even when one
    // of them fails.
    std::remove(empty.c_str());
    std::remove(text.c_str());
    std::filesystem::remove(folder);
}

// ---- The fuzz seed corpus ---------------------------------------------------------

// Every seed decodes to its fixture's rows, and the committed files are what
// the generator writes today.
TEST(BmpCorpus, EverySeedDecodesToItsFixture)
{
    // Keyed by file name, since that is how a seed on disk is matched to the fixture it was
    // written from.
    std::map<std::string, BmpFixture> fixtures;
    for (const BmpFixture& fixture : CorpusFixtures())
        fixtures[fixture.name] = fixture;
    // The folder is in the source tree, reached through a path set by the build, so the test does
    // not depend on the working directory.
    std::filesystem::path folder = std::filesystem::path(ZEPHYR_SOURCE_DIR) / "tests" / "fuzz" / "bmp_corpus";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        // Reads the raw bytes without skipping whitespace. The extra parentheses around the first
        // argument keep the line from being parsed as a function declaration.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ImagePtr image = Decode(bytes);
        ASSERT_NE(image, nullptr);
        auto known = fixtures.find(name);
        // Fatal, because `known` is dereferenced next and must not be the end of the map.
        ASSERT_NE(known, fixtures.end()) << "a seed the generator does not write";
        // Compares the whole file, headers and padding included, so a change to the writer's
        // output requires the seeds to be written again.
        EXPECT_EQ(bytes, WriteBmp(known->second));
        EXPECT_EQ(PixelsOf(*image), ExpectedRgb(known->second));
        seeds++;
    }
    // The loop catches seeds without a fixture; this count catches the reverse, a fixture whose
    // seed is not in the folder. It also fails when the folder is empty and the loop checked
    // nothing.
    EXPECT_EQ(seeds, fixtures.size());
}

} // namespace
