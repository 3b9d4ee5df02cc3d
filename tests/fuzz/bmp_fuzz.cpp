// libFuzzer target for the BMP decoder: any bytes must give a picture or
// none, without reading or writing outside them.
#include "bmp/bmp_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RgbImage* image = DecodeBmpImage(data, size);
    if (image != nullptr) {
        // Touch every byte handed over, so a short pixel block shows.
        unsigned sum = 0;
        uint64_t bytes = uint64_t(image->width) * uint64_t(image->height) * 3;
        for (uint64_t i = 0; i < bytes; i++)
            sum += image->pixels[i];
        (void)sum;
    }
    FreeRgbImage(image);
    return 0;
}
