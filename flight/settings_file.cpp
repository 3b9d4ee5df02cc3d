// Reads the game mode and the airframe parameters from "Zephyr.ini".
#include "flight/aircraft.h"

#include <cmath>
#include <cstdio>

#include "platform/platform.h"

// One line read takes at most this many characters, its line end included;
// a longer line is left partly unread and shifts every later item.
static const int LINE_READ_LIMIT = 80;

static const float OUNCES_PER_POUND = 16;
static const float POUNDS_PER_SLUG = 32;
// The weight moment (weight x weightArm) is 560 - 100 x balance point.
// Formed in double from the single-precision balance point, so 5.3 gives 29.99998.
static const double WEIGHT_MOMENT_AT_ZERO_BALANCE = 560.0;
static const double WEIGHT_MOMENT_PER_BALANCE_UNIT = 100.0;
// The pitch inertia grows with the mass above 0.029 slug and never falls below 0.2.
static const double PITCH_INERTIA_MASS_OFFSET = 0.029;
static const double PITCH_INERTIA_SCALE = 0.01;
static const double PITCH_INERTIA_FLOOR = 0.2;
static const float ROLL_INERTIA_SHARE = 4;  // rollInertia gains pitchInertia / 4
static const float PERCENT = 100;

static const float MIN_BALANCE_POINT = 5.1f, MAX_BALANCE_POINT = 5.5f;
static const float MIN_WEIGHT_OUNCES = 15, MAX_WEIGHT_OUNCES = 20;
static const float MIN_THRUST_OUNCES = 9, MAX_THRUST_OUNCES = 15;
static const float MIN_ELEVATOR_TRIM = -3, MAX_ELEVATOR_TRIM = 15;
static const float MIN_RATE_PERCENT = 50, MAX_RATE_PERCENT = 100;

// Consumes characters up to and including the next line end, but at most
// LINE_READ_LIMIT of them. A CR LF pair counts as one line end, as a text-mode
// read delivers it.
static void SkipLines(FILE* file, int count)
{
    for (int line = 0; line < count; ++line) {
        for (int taken = 0; taken < LINE_READ_LIMIT; ++taken) {
            int c = std::getc(file);
            if (c == EOF || c == '\n') {
                break;
            }
            if (c == '\r') {
                int next = std::getc(file);
                if (next == '\n') {
                    break;
                }
                if (next != EOF) {
                    std::ungetc(next, file);
                }
            }
        }
    }
}

// Standard formatted input: white space, line ends included, is skipped, and the
// number ends at the first character that cannot continue it. False when no
// number stands there; the caller then keeps the value it had.
static bool ReadWholeNumber(FILE* file, long& value)
{
    // Read wide so that an overlong number clamps like any other instead of wrapping.
    return std::fscanf(file, "%ld", &value) == 1;
}

// A "nan" reads as a number but says nothing, so it counts as missing.
static bool ReadNumber(FILE* file, float& value)
{
    float read = 0;
    if (std::fscanf(file, "%f", &read) != 1 || std::isnan(read)) {
        return false;
    }
    value = read;
    return true;
}

// The derived parameters follow the weight and the weight moment, in this order.
static void DeriveWeightParameters(Aircraft& aircraft)
{
    aircraft.weightArm = aircraft.weightArm / aircraft.weightForce.y;
    aircraft.pitchInertia = (float)(((double)aircraft.mass - PITCH_INERTIA_MASS_OFFSET) * aircraft.weightArm
                                    * aircraft.weightArm * PITCH_INERTIA_SCALE + PITCH_INERTIA_FLOOR);
    aircraft.rollInertia = aircraft.rollInertia + aircraft.pitchInertia / ROLL_INERTIA_SHARE;
}

void ReadSettingsFile(const char* fileName)
{
    FILE* file = OpenDataFile(fileName, "rt");
    if (!file) {
        ShowMessageBox(nullptr, "Can't find the Zephyr.ini file!", "Error", BOX_OK_ERROR);
        return;
    }
    Aircraft& aircraft = g_aircraft;

    SkipLines(file, 1);
    long mode = 0;
    if (ReadWholeNumber(file, mode)) {
        g_raceMode = (int)Clamp(mode, 0L, 1L);
    }

    SkipLines(file, 3);
    float balancePoint = 0;
    // Without a balance point the constructed weightArm stays as the weight moment (30).
    if (ReadNumber(file, balancePoint)) {
        balancePoint = Clamp(balancePoint, MIN_BALANCE_POINT, MAX_BALANCE_POINT);
        aircraft.weightArm =
            (float)(WEIGHT_MOMENT_AT_ZERO_BALANCE - WEIGHT_MOMENT_PER_BALANCE_UNIT * (double)balancePoint);
    }

    SkipLines(file, 3);
    float weightOunces = 0;
    if (ReadNumber(file, weightOunces)) {
        weightOunces = Clamp(weightOunces, MIN_WEIGHT_OUNCES, MAX_WEIGHT_OUNCES);
        aircraft.weightForce.y = weightOunces / OUNCES_PER_POUND;
        aircraft.mass = aircraft.weightForce.y / POUNDS_PER_SLUG;
    }

    SkipLines(file, 2);
    DeriveWeightParameters(aircraft);

    SkipLines(file, 1);
    float thrustOunces = 0;
    if (ReadNumber(file, thrustOunces)) {
        thrustOunces = Clamp(thrustOunces, MIN_THRUST_OUNCES, MAX_THRUST_OUNCES);
        g_fullThrust = thrustOunces / OUNCES_PER_POUND;
        aircraft.thrust = g_fullThrust;  // the aircraft starts at full throttle
    }

    SkipLines(file, 3);
    float trim = 0;
    if (ReadNumber(file, trim)) {
        aircraft.elevatorTrim = Clamp(trim, MIN_ELEVATOR_TRIM, MAX_ELEVATOR_TRIM);
    }

    SkipLines(file, 3);
    float aileronPercent = 0;
    if (ReadNumber(file, aileronPercent)) {
        aircraft.aileronRate = Clamp(aileronPercent, MIN_RATE_PERCENT, MAX_RATE_PERCENT) / PERCENT;
    }

    SkipLines(file, 3);
    float elevatorPercent = 0;
    if (ReadNumber(file, elevatorPercent)) {
        aircraft.elevatorRate = Clamp(elevatorPercent, MIN_RATE_PERCENT, MAX_RATE_PERCENT) / PERCENT;
    }

    SkipLines(file, 1);
    std::fclose(file);
}
