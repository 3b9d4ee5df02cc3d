// Numbers as the readouts show them: a count of significant digits, a decimal
// point kept after whole numbers, and three-digit exponents. Written out by
// hand because the C library's %g prints two exponent digits here.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/frame.h"

// The 17-digit decimal expansion of a positive finite value: its digits and
// the exponent of the first one.
static void ExpandDecimal(double magnitude, char digits[18], int* exponent)
{
    char text[40];
    snprintf(text, sizeof text, "%.16e", magnitude); // d.dddddddddddddddde[+-]xx
    digits[0] = text[0];
    memcpy(digits + 1, text + 2, 16);
    digits[17] = '\0';
    *exponent = atoi(strchr(text, 'e') + 1);
}

// Keeps the first `count` digits, rounding half up on the first dropped one.
// Returns true when the carry ran out of the leading digit ("99.9" -> "100").
static bool RoundDigits(const char expansion[18], int count, std::string& kept)
{
    kept.assign(expansion, count);
    if (expansion[count] < '5')
        return false;
    for (int i = count - 1; i >= 0; i--) {
        if (kept[i] != '9') {
            kept[i]++;
            return false;
        }
        kept[i] = '0';
    }
    kept.insert(kept.begin(), '1');
    return true;
}

static void DropTrailingZeros(std::string& text)
{
    while (!text.empty() && text.back() == '0')
        text.pop_back();
}

std::string FormatReading(double value, int digits)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    double magnitude = std::fabs(value);
    char expansion[18];
    int exponent = -1;
    if (magnitude == 0) {
        memset(expansion, '0', 17);
        expansion[17] = '\0';
    } else {
        ExpandDecimal(magnitude, expansion, &exponent);
    }

    std::string kept;
    bool carried = RoundDigits(expansion, digits, kept);
    int leadingExponent = exponent + (carried ? 1 : 0);
    std::string text = (value < 0 && magnitude != 0) ? "-" : "";

    // The notation is chosen before rounding and stands either way.
    if (exponent >= -1 && exponent <= digits - 1) {
        int decimals = digits - 1 - exponent;
        // Digit at decimal position p (10^p) of the rounded value.
        auto digitAt = [&](int p) {
            int index = leadingExponent - p;
            return (index >= 0 && index < (int)kept.size()) ? kept[index] : '0';
        };
        for (int p = leadingExponent < 0 ? 0 : leadingExponent; p >= 0; p--)
            text += digitAt(p);
        if (decimals > 0) {
            std::string fraction;
            for (int p = -1; p >= -decimals; p--)
                fraction += digitAt(p);
            DropTrailingZeros(fraction);
            text += "." + fraction;
        }
        return text;
    }

    std::string mantissa = kept.substr(1, digits - 1);
    DropTrailingZeros(mantissa);
    char exponentText[16];
    snprintf(exponentText, sizeof exponentText, "e%c%03d", leadingExponent < 0 ? '-' : '+',
             std::abs(leadingExponent));
    return text + kept[0] + "." + mantissa + exponentText;
}
