// Our own reader for Windows BMP files: the uncompressed layouts that common
// writers produce, turned into packed 24-bit RGB rows, bottom row first.
// Every field of the file is outside input: anything it does not know, or
// that points outside the file, gives no picture rather than a guess.
#include "bmp/bmp_decoder.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <new>

// Byte sizes of the fixed parts of a file.
static const uint64_t FILE_HEADER_BYTES = 14;   // "BM", file size, reserved, pixel offset
static const uint32_t CORE_HEADER_BYTES = 12;   // OS/2 header: 16-bit sides, no compression
static const uint32_t INFO_HEADER_BYTES = 40;   // the common header
static const uint32_t INFO_RGB_MASKS_BYTES = 52;  // the common header with red, green, blue masks
static const uint32_t INFO_RGBA_MASKS_BYTES = 56; // ... and an alpha mask
static const uint32_t V4_HEADER_BYTES = 108;    // masks, colour space
static const uint32_t V5_HEADER_BYTES = 124;    // masks, colour space, profile

// Compression codes of the information headers; only these three are read.
// The run-length codes (1 and 2), JPEG and PNG give no picture.
static const uint32_t COMPRESSION_NONE = 0;
static const uint32_t COMPRESSION_BITFIELDS = 3;       // red, green, blue masks
static const uint32_t COMPRESSION_ALPHA_BITFIELDS = 6; // red, green, blue, alpha masks

static const int64_t MAX_SIDE = 16384; // pixels, either side

// The headers, the masks and the largest palette all lie within this many
// bytes of the file's start.
static const uint64_t MAX_PALETTE_BYTES = 256 * 4;
static const uint64_t MAX_METADATA_BYTES = FILE_HEADER_BYTES + V5_HEADER_BYTES + MAX_PALETTE_BYTES;

// Default layouts of the mask-free 16 and 32 bits per pixel files.
static const uint32_t DEFAULT_MASKS_16[3] = {0x7C00, 0x03E0, 0x001F};             // 5-5-5, top bit unused
static const uint32_t DEFAULT_MASKS_32[3] = {0x00FF0000, 0x0000FF00, 0x000000FF}; // B, G, R, unused byte

// One colour channel of a 16 or 32 bits per pixel value.
struct BmpChannel {
    uint32_t shift;   // bit position of the channel's lowest bit
    uint32_t maximum; // the channel's largest value once shifted down, 2^bits - 1
};

// Where the pixels are and how to read them; all offsets in bytes from the file's start.
struct BmpLayout {
    int64_t width;  // pixels
    int64_t rows;   // pixels, positive
    bool topDown;   // the first stored row is the top row of the picture
    uint32_t bitsPerPixel;
    const unsigned char* palette; // entries blue, green, red[, unused]; null above 8 bits per pixel
    uint32_t paletteCount;
    uint32_t paletteEntryBytes;   // 4, or 3 in files with the OS/2 header
    BmpChannel channels[3];       // red, green, blue, for 16 and 32 bits per pixel
    uint64_t pixelOffset;
    uint64_t rowStride;           // stored row bytes, padded to a multiple of 4
    uint64_t metadataEnd;         // just past the last byte of headers, masks and palette
};

static uint32_t ReadU16(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
}

static uint32_t ReadU32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Sides are stored as two's complement 32-bit values.
static int64_t ReadI32(const unsigned char* bytes)
{
    int64_t value = ReadU32(bytes);
    return value >= (int64_t(1) << 31) ? value - (int64_t(1) << 32) : value;
}

// A mask we can use is one unbroken run of bits inside the pixel.
static bool MakeChannel(uint32_t mask, uint32_t bitsPerPixel, BmpChannel* channel)
{
    if (mask == 0)
        return false;
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0)
        return false;
    uint32_t shift = 0;
    while (((mask >> shift) & 1) == 0)
        shift++;
    uint32_t run = mask >> shift;
    if ((run & (run + 1)) != 0) // wraps to 0 for a full 32-bit run, which is unbroken
        return false;
    channel->shift = shift;
    channel->maximum = run;
    return true;
}

// Rounds to the nearest of 0..255, so 5 bits 31 and 6 bits 63 both give 255.
static unsigned char ScaleChannel(uint32_t pixel, const BmpChannel& channel)
{
    uint64_t value = (pixel >> channel.shift) & channel.maximum;
    return (unsigned char)((value * 255 + channel.maximum / 2) / channel.maximum);
}

static bool IsKnownHeaderSize(uint32_t headerBytes)
{
    return headerBytes == CORE_HEADER_BYTES || headerBytes == INFO_HEADER_BYTES ||
           headerBytes == INFO_RGB_MASKS_BYTES || headerBytes == INFO_RGBA_MASKS_BYTES ||
           headerBytes == V4_HEADER_BYTES || headerBytes == V5_HEADER_BYTES;
}

// Fills the layout from the headers; false for anything we do not read or
// that does not fit in the file. After it, every byte the decoder reads lies
// inside the file.
static bool ReadLayout(const unsigned char* data, uint64_t size, BmpLayout* layout)
{
    if (size < FILE_HEADER_BYTES + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    layout->pixelOffset = ReadU32(data + 10);
    uint32_t headerBytes = ReadU32(data + FILE_HEADER_BYTES);
    if (!IsKnownHeaderSize(headerBytes) || size < FILE_HEADER_BYTES + headerBytes)
        return false;
    const unsigned char* header = data + FILE_HEADER_BYTES;
    uint64_t afterHeader = FILE_HEADER_BYTES + headerBytes;
    layout->metadataEnd = afterHeader;

    uint32_t compression = COMPRESSION_NONE;
    uint32_t coloursUsed = 0; // 0: the full 2^bits palette
    int64_t storedHeight;
    if (headerBytes == CORE_HEADER_BYTES) {
        layout->width = ReadU16(header + 4);
        storedHeight = ReadU16(header + 6);
        layout->bitsPerPixel = ReadU16(header + 10);
        layout->paletteEntryBytes = 3;
        if (layout->bitsPerPixel != 1 && layout->bitsPerPixel != 4 && layout->bitsPerPixel != 8 &&
            layout->bitsPerPixel != 24)
            return false;
    } else {
        layout->width = ReadI32(header + 4);
        storedHeight = ReadI32(header + 8);
        layout->bitsPerPixel = ReadU16(header + 14);
        compression = ReadU32(header + 16);
        coloursUsed = ReadU32(header + 32);
        layout->paletteEntryBytes = 4;
    }
    // A negative height marks rows stored top row first.
    layout->topDown = storedHeight < 0;
    layout->rows = layout->topDown ? -storedHeight : storedHeight;
    if (layout->width < 1 || layout->width > MAX_SIDE || layout->rows < 1 || layout->rows > MAX_SIDE)
        return false;

    bool withMasks = compression == COMPRESSION_BITFIELDS || compression == COMPRESSION_ALPHA_BITFIELDS;
    if (compression != COMPRESSION_NONE && !withMasks)
        return false;
    uint32_t bits = layout->bitsPerPixel;
    layout->palette = nullptr;
    layout->paletteCount = 0;
    if (bits == 1 || bits == 4 || bits == 8) {
        if (withMasks)
            return false;
        uint32_t fullCount = uint32_t(1) << bits;
        layout->paletteCount = coloursUsed == 0 || coloursUsed > fullCount ? fullCount : coloursUsed;
        uint64_t paletteEnd = afterHeader + uint64_t(layout->paletteCount) * layout->paletteEntryBytes;
        if (paletteEnd > size)
            return false;
        layout->palette = data + afterHeader;
        layout->metadataEnd = paletteEnd;
    } else if (bits == 16 || bits == 32) {
        uint32_t masks[3];
        if (!withMasks) {
            for (int i = 0; i < 3; i++)
                masks[i] = bits == 16 ? DEFAULT_MASKS_16[i] : DEFAULT_MASKS_32[i];
        } else {
            // The masks follow the common 40 bytes: inside the larger headers,
            // right after the common header itself.
            uint64_t masksAt = FILE_HEADER_BYTES + INFO_HEADER_BYTES;
            if (masksAt + 3 * 4 > size)
                return false;
            if (masksAt + 3 * 4 > layout->metadataEnd)
                layout->metadataEnd = masksAt + 3 * 4;
            for (int i = 0; i < 3; i++)
                masks[i] = ReadU32(data + masksAt + 4 * i);
        }
        for (int i = 0; i < 3; i++) {
            if (!MakeChannel(masks[i], bits, &layout->channels[i]))
                return false;
        }
    } else if (bits != 24 || withMasks) {
        return false;
    }

    layout->rowStride = (uint64_t(layout->width) * bits + 31) / 32 * 4;
    return layout->pixelOffset <= size && layout->rowStride * layout->rows <= size - layout->pixelOffset;
}

// Decodes one stored row into width RGB pixels; false on a palette index
// past the palette, which marks a damaged file.
static bool DecodeRow(const BmpLayout& layout, const unsigned char* row, unsigned char* out)
{
    uint32_t bits = layout.bitsPerPixel;
    for (int64_t x = 0; x < layout.width; x++, out += 3) {
        if (bits <= 8) {
            // The leftmost pixel sits in the highest bits of its byte.
            uint64_t bitAt = uint64_t(x) * bits;
            uint32_t index = (row[bitAt / 8] >> (8 - bits - bitAt % 8)) & ((1u << bits) - 1);
            if (index >= layout.paletteCount)
                return false;
            const unsigned char* entry = layout.palette + uint64_t(index) * layout.paletteEntryBytes;
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
        } else if (bits == 24) {
            const unsigned char* pixel = row + 3 * x;
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
        } else {
            uint32_t pixel = bits == 16 ? ReadU16(row + 2 * x) : ReadU32(row + 4 * x);
            for (int i = 0; i < 3; i++)
                out[i] = ScaleChannel(pixel, layout.channels[i]);
        }
    }
    return true;
}

RgbImage* DecodeBmpImage(const unsigned char* data, uint64_t size)
{
    BmpLayout layout;
    if (data == nullptr || !ReadLayout(data, size, &layout))
        return nullptr;
    uint64_t outRowBytes = uint64_t(layout.width) * 3;
    RgbImage* image = new (std::nothrow) RgbImage;
    if (image == nullptr)
        return nullptr;
    image->width = int32_t(layout.width);
    image->height = int32_t(layout.rows);
    image->pixels = new (std::nothrow) unsigned char[outRowBytes * layout.rows];
    if (image->pixels == nullptr) {
        delete image;
        return nullptr;
    }
    for (int64_t stored = 0; stored < layout.rows; stored++) {
        int64_t fromBottom = layout.topDown ? layout.rows - 1 - stored : stored;
        const unsigned char* row = data + layout.pixelOffset + uint64_t(stored) * layout.rowStride;
        if (!DecodeRow(layout, row, image->pixels + uint64_t(fromBottom) * outRowBytes)) {
            FreeRgbImage(image);
            return nullptr;
        }
    }
    return image;
}

// Reads the headers first and then only the bytes they declare, so whatever
// follows the pixels (a colour profile, or a gigabyte of junk) costs nothing.
static RgbImage* ReadBmpFile(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return nullptr;
    long end = std::ftell(file);
    if (end <= 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return nullptr;
    uint64_t size = uint64_t(end);
    unsigned char head[MAX_METADATA_BYTES];
    uint64_t headBytes = size < MAX_METADATA_BYTES ? size : MAX_METADATA_BYTES;
    if (std::fread(head, 1, headBytes, file) != headBytes)
        return nullptr;
    // Every byte the layout reads lies in the head (its checks keep it below
    // the headers' own end); the checks themselves are against the whole file.
    BmpLayout layout;
    if (!ReadLayout(head, size, &layout))
        return nullptr;
    uint64_t pixelsEnd = layout.pixelOffset + layout.rowStride * uint64_t(layout.rows);
    uint64_t declared = pixelsEnd > layout.metadataEnd ? pixelsEnd : layout.metadataEnd;
    unsigned char* bytes = new (std::nothrow) unsigned char[declared];
    if (bytes == nullptr)
        return nullptr;
    uint64_t fromHead = declared < headBytes ? declared : headBytes;
    std::copy(head, head + fromHead, bytes);
    bool whole = std::fread(bytes + fromHead, 1, declared - fromHead, file) == declared - fromHead;
    RgbImage* image = whole ? DecodeBmpImage(bytes, declared) : nullptr;
    delete[] bytes;
    return image;
}

RgbImage* LoadBmpImage(const char* fileName)
{
    FILE* file = OpenDataFile(fileName, "rb");
    if (file == nullptr)
        return nullptr;
    RgbImage* image = ReadBmpFile(file);
    std::fclose(file);
    return image;
}

void FreeRgbImage(RgbImage* image)
{
    if (image == nullptr)
        return;
    delete[] image->pixels;
    delete image;
}
