// The flight recording's bytes: written whole at the flight's end, read back
// with every count checked against what is left before anything is taken.
#include <cmath>
#include <cstring>

#include "course/course.h"
#include "flight/aircraft.h"
#include "platform/platform.h"
#include "replay/flight_file.h"
#include "weather/weather.h"

const char* const FLIGHT_RELAUNCHED = "Re-launched";
const char* const FLIGHT_QUIT = "Quit";
const char* const FLIGHT_CUT = "Cut short";
const char* const DELIVERED_SITE = "field";

const char FLIGHT_FILE_MAGIC[8] = {'Z', 'E', 'P', 'H', 'Y', 'R', 'F', 'L'};
static const char END_MARK[4] = {'E', 'N', 'D', '.'};
// Format 2 names the site after the terrain check; format 1, made before
// there were other sites, was flown at the delivered field. Format 3 ends
// its start state with the weather's words; formats 1 and 2, made before
// the weather, flew in calm air, whose words are all zero. Format 4 may
// leave a pause's frames out (a paused stretch); earlier ones never did.
// Format 5 ends the start state with the site's places; every earlier one
// was flown at the delivered field's places, whose words are all zero too.
// Format 6 names the pilot after the site; before it there is no name.
// Format 7 says after the name what was shown beside the flight (the ghost):
// nothing of the flight, only of what the pilot saw of it.
static const uint16_t FORMAT_VERSION = 7;
static const uint16_t FORMAT_BEFORE_SITES = 1;
static const uint16_t FORMAT_BEFORE_WEATHER = 2;
static const uint16_t FORMAT_WITH_STRETCHES = 4;
static const uint16_t FORMAT_BEFORE_PLACES = 4;
static const uint16_t FORMAT_BEFORE_PILOT = 5;
static const uint16_t FORMAT_BEFORE_SHOWN = 6;
static const uint8_t SHOWN_GHOST = 0x01; // the shown byte's one bit
static const size_t WEATHER_WORDS = (sizeof(Weather) + sizeof(AirState)) / 4;
static const size_t PLACES_WORDS = sizeof(SiteLayout) / 4;

static const int CLOCK_COUNT_SHIFT = 0;    // flags bits 0-2
static const int JOYSTICK_COUNT_SHIFT = 3; // flags bits 3-6
static const uint8_t KEYS_CHANGED = 0x80;  // flags bit 7: the key set follows
static const size_t KEY_SET_BYTES = 16;
static const size_t SMALLEST_FRAME = 1 + 4; // flags and the state check
static const size_t TRAILER_BYTES = sizeof END_MARK + 4;
// A joystick message's kind byte, its index here.
static const uint32_t JOYSTICK_MESSAGES[] = {MSG_JOY1MOVE, MSG_JOY1ZMOVE, MSG_JOY1LOST, MSG_PADTHROTTLE};
static const uint8_t JOYSTICK_KINDS = sizeof JOYSTICK_MESSAGES / sizeof JOYSTICK_MESSAGES[0];
// Among a frame's messages, last: the paused stretch before it, a count of
// frames and the timer's three numbers where a message has one word.
static const uint8_t PAUSED_STRETCH = 0xFF;
// The frame timer's numbers a stretch may hold: what a timer counting real
// frames can reach, so that nothing read from a file flies out of range.
static const float LONGEST_FRAME_TIME = 1;      // s; none (0) before the timer's first second
static const float MOST_FRAMES_COUNTED = 1e6f;  // in one second
static const float LATEST_SECOND_MARK = 1e6f;   // s

// 32-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^32. Empty
// input gives the starting value, 2166136261.
uint32_t Fnv1a(const void* data, size_t size)
{
    const uint8_t* bytes = (const uint8_t*)data;
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

// The common reflected CRC-32, taken a byte at a time through a table built on the first call.
// Writer and reader must both use it over the same range of bytes.
uint32_t Crc32(const uint8_t* data, size_t size)
{
    static uint32_t table[256];
    // Entry 1 serves as the "already built" mark because entry 0 is zero even in a finished table,
    // while entry 1 is not.
    if (!table[1]) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    // Starting from all ones makes leading zero bytes count; with the inversion at the end, empty
    // input gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// ---- Writing: little-endian throughout.

static void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const uint8_t* bytes = (const uint8_t*)data;
    out.insert(out.end(), bytes, bytes + size);
}

static void PutU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

// Low byte first, whatever the machine's own order: format version 1 becomes the bytes 01 00.
static void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back((uint8_t)value);
    out.push_back((uint8_t)(value >> 8));
}

static void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back((uint8_t)(value >> shift));
}

static void PutFloat(std::vector<uint8_t>& out, float value)
{
    // The float travels as its bit pattern, so reading it back gives exactly the same value with
    // no rounding through text.
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

// One length byte and then the characters, with no terminating zero. A longer text is cut to the
// limit, which must not exceed 255 or the length byte would wrap.
static void PutText(std::vector<uint8_t>& out, const std::string& text, size_t limit)
{
    size_t length = text.size() < limit ? text.size() : limit;
    PutU8(out, (uint8_t)length);
    PutBytes(out, text.data(), length);
}

// Compares exactly two words, as the copying in the encoder and in TakeFrame does; these places
// must change together if TAPE_KEY_WORDS does.
static bool SameKeys(const uint64_t (&a)[TAPE_KEY_WORDS], const uint64_t (&b)[TAPE_KEY_WORDS])
{
    return a[0] == b[0] && a[1] == b[1];
}

static void PutFrame(std::vector<uint8_t>& out, const RecordedFrame& frame, bool keysChanged)
{
    const FrameInput& input = frame.input;
    int clocks = input.clockCount < TAPE_CLOCK_READINGS ? input.clockCount : TAPE_CLOCK_READINGS;
    int moves = input.joystickCount < TAPE_JOYSTICK_MOVES ? input.joystickCount : TAPE_JOYSTICK_MOVES;
    // A frame that ends a stretch had no message of its own to make room for it.
    bool stretch = frame.stretch.framesLeftOut > 0 && moves < TAPE_JOYSTICK_MOVES;
    int entries = moves + (stretch ? 1 : 0);
    PutU8(out, (uint8_t)(clocks << CLOCK_COUNT_SHIFT | entries << JOYSTICK_COUNT_SHIFT | (keysChanged ? KEYS_CHANGED : 0)));
    if (keysChanged) {
        for (uint64_t word : input.keysDown)
            for (int shift = 0; shift < 64; shift += 8)
                PutU8(out, (uint8_t)(word >> shift));
    }
    for (int i = 0; i < clocks; ++i)
        PutU32(out, input.clock[i]);
    for (int i = 0; i < moves; ++i) {
        uint8_t kind = 0;
        while (kind + 1 < JOYSTICK_KINDS && JOYSTICK_MESSAGES[kind] != input.joystickId[i])
            ++kind;
        PutU8(out, kind);
        PutU32(out, input.joystick[i]);
    }
    if (stretch) {
        PutU8(out, PAUSED_STRETCH);
        PutU32(out, frame.stretch.framesLeftOut);
        PutFloat(out, frame.stretch.frameTime);
        PutFloat(out, frame.stretch.framesThisSecond);
        PutFloat(out, frame.stretch.lastSecondMark);
    }
    PutU32(out, frame.stateCheck);
}

void AppendFrame(EncodedFrames* frames, const RecordedFrame& frame)
{
    bool changed = !SameKeys(frame.input.keysDown, frames->keys);
    frames->lastAt = frames->bytes.size();
    frames->keysBefore[0] = frames->keys[0];
    frames->keysBefore[1] = frames->keys[1];
    PutFrame(frames->bytes, frame, changed);
    frames->keys[0] = frame.input.keysDown[0];
    frames->keys[1] = frame.input.keysDown[1];
    frames->count++;
}

void ReplaceLastFrame(EncodedFrames* frames, const RecordedFrame& frame)
{
    if (frames->count == 0) {
        AppendFrame(frames, frame);
        return;
    }
    frames->bytes.resize(frames->lastAt);
    frames->keys[0] = frames->keysBefore[0];
    frames->keys[1] = frames->keysBefore[1];
    frames->count--;
    AppendFrame(frames, frame);
}

size_t FramesFlown(const FlightRecording& recording)
{
    size_t frames = 0;
    for (const RecordedFrame& frame : recording.frames)
        frames += 1 + (size_t)frame.stretch.framesLeftOut;
    return frames;
}

std::vector<uint8_t> EncodeFlightRecording(const FlightRecording& recording)
{
    EncodedFrames frames;
    for (const RecordedFrame& frame : recording.frames)
        AppendFrame(&frames, frame);
    return EncodeFlightRecording(recording, frames);
}

std::vector<uint8_t> EncodeFlightRecording(const FlightRecording& recording, const EncodedFrames& frames)
{
    std::vector<uint8_t> out;
    // Reserved whole, texts and all: a file outgrowing its reserve by a byte
    // would take twice its size while it is written.
    const size_t FIXED_BYTES = 64;
    out.reserve(FIXED_BYTES + recording.programVersion.size() + recording.site.size() + recording.pilot.size() +
                recording.verdict.size() + recording.startState.size() * 4 + frames.bytes.size());
    PutBytes(out, FLIGHT_FILE_MAGIC, sizeof FLIGHT_FILE_MAGIC);
    PutU16(out, FORMAT_VERSION);
    PutText(out, recording.programVersion, MAX_VERSION_LENGTH);
    PutU8(out, (uint8_t)recording.raceMode);
    PutFloat(out, recording.fullThrust);
    PutU32(out, recording.terrainCheck);
    PutText(out, recording.site, MAX_SITE_LENGTH);
    PutText(out, recording.pilot, MAX_PILOT_LENGTH);
    PutU8(out, recording.ghostShown ? SHOWN_GHOST : 0);
    PutU32(out, (uint32_t)recording.startState.size());
    for (uint32_t word : recording.startState)
        PutU32(out, word);
    PutU32(out, frames.count);
    PutText(out, recording.verdict, MAX_VERDICT_LENGTH);
    for (float coordinate : recording.finalPosition)
        PutFloat(out, coordinate);

    PutBytes(out, frames.bytes.data(), frames.bytes.size());
    PutBytes(out, END_MARK, sizeof END_MARK);
    PutU32(out, Crc32(out.data(), out.size()));
    return out;
}

// ---- Reading: a cursor that refuses to step past the end.

struct Reader {
    const uint8_t* data;
    size_t size;
    // Never passes size, since it moves only after Has has agreed; that keeps the unsigned
    // subtractions below from wrapping.
    size_t at;
    // Compared with the remainder and not as at + count, which could overflow for a huge count.
    bool Has(size_t count) const { return count <= size - at; }
    size_t Left() const { return size - at; }
};

// All or nothing: when too few bytes are left, neither the output nor the cursor changes.
static bool TakeBytes(Reader& reader, void* out, size_t count)
{
    if (!reader.Has(count))
        return false;
    memcpy(out, reader.data + reader.at, count);
    reader.at += count;
    return true;
}

static bool TakeU8(Reader& reader, uint8_t* value) { return TakeBytes(reader, value, 1); }

static bool TakeU16(Reader& reader, uint16_t* value)
{
    uint8_t b[2];
    if (!TakeBytes(reader, b, sizeof b))
        return false;
    *value = (uint16_t)(b[0] | b[1] << 8);
    return true;
}

static bool TakeU32(Reader& reader, uint32_t* value)
{
    uint8_t b[4];
    if (!TakeBytes(reader, b, sizeof b))
        return false;
    *value = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return true;
}

static bool TakeFloat(Reader& reader, float* value)
{
    uint32_t bits;
    if (!TakeU32(reader, &bits))
        return false;
    memcpy(value, &bits, sizeof bits);
    return true;
}

// Printable ASCII only, as the program writes them: the texts end up on
// screens and terminals. A pilot's name is the pilot's own, in any bytes:
// whoever shows it makes it safe to show.
enum TextBytes { PRINTABLE_TEXT, ANY_BYTES };
static bool TakeText(Reader& reader, std::string* text, size_t limit, bool* malformed, TextBytes bytes = PRINTABLE_TEXT)
{
    uint8_t length;
    *malformed = false;
    if (!TakeU8(reader, &length))
        return false;
    if (length > limit) {
        *malformed = true;
        return false;
    }
    if (!reader.Has(length))
        return false;
    text->assign((const char*)reader.data + reader.at, length);
    reader.at += length;
    for (char c : *text)
        if (bytes == PRINTABLE_TEXT && (c < 0x20 || c > 0x7E)) {
            *malformed = true;
            return false;
        }
    return true;
}

static bool Fail(std::string* problem, const std::string& reason)
{
    *problem = reason;
    return false;
}

static bool IsWholeNumber(float value) { return value == (float)(int64_t)value; }

// A stretch only as a frame timer counting real frames could leave it.
static bool TakeStretch(Reader& reader, PausedStretch* stretch, const char** strange)
{
    if (!TakeU32(reader, &stretch->framesLeftOut) || !TakeFloat(reader, &stretch->frameTime) ||
        !TakeFloat(reader, &stretch->framesThisSecond) || !TakeFloat(reader, &stretch->lastSecondMark))
        return false;
    bool held = stretch->framesLeftOut > 0 && stretch->frameTime >= 0 && stretch->frameTime <= LONGEST_FRAME_TIME &&
                stretch->framesThisSecond >= 0 && stretch->framesThisSecond <= MOST_FRAMES_COUNTED &&
                IsWholeNumber(stretch->framesThisSecond) && std::fabs(stretch->lastSecondMark) <= LATEST_SECOND_MARK;
    if (!held)
        *strange = "a paused stretch no frame timer could leave";
    return held;
}

// False at the end of the bytes, or with *strange naming what no recording holds.
static bool TakeFrame(Reader& reader, RecordedFrame* frame, uint64_t (&keys)[TAPE_KEY_WORDS], bool stretches,
                      const char** strange)
{
    uint8_t flags;
    if (!TakeU8(reader, &flags))
        return false;
    FrameInput& input = frame->input;
    input.clockCount = flags >> CLOCK_COUNT_SHIFT & 0x7;
    input.joystickCount = flags >> JOYSTICK_COUNT_SHIFT & 0xF;
    if (flags & KEYS_CHANGED) {
        uint8_t set[KEY_SET_BYTES];
        if (!TakeBytes(reader, set, sizeof set))
            return false;
        for (int word = 0; word < TAPE_KEY_WORDS; ++word) {
            keys[word] = 0;
            for (int byte = 0; byte < 8; ++byte)
                keys[word] |= (uint64_t)set[word * 8 + byte] << (8 * byte);
        }
    }
    input.keysDown[0] = keys[0];
    input.keysDown[1] = keys[1];
    for (int i = 0; i < input.clockCount; ++i)
        if (!TakeU32(reader, &input.clock[i]))
            return false;
    int entries = input.joystickCount;
    input.joystickCount = 0;
    frame->stretch = {};
    for (int i = 0; i < entries; ++i) {
        uint8_t kind;
        if (!TakeU8(reader, &kind))
            return false;
        if (kind == PAUSED_STRETCH && stretches && i == entries - 1) {
            if (!TakeStretch(reader, &frame->stretch, strange))
                return false;
            continue;
        }
        if (!TakeU32(reader, &input.joystick[input.joystickCount]))
            return false;
        if (kind >= JOYSTICK_KINDS) {
            *strange = "a joystick message of no known kind";
            return false;
        }
        input.joystickId[input.joystickCount++] = JOYSTICK_MESSAGES[kind];
    }
    return TakeU32(reader, &frame->stateCheck);
}

bool DecodeFlightRecording(const uint8_t* data, size_t size, FlightRecording* recording, std::string* problem)
{
    Reader reader = {data, size, 0};
    char magic[sizeof FLIGHT_FILE_MAGIC];
    if (!TakeBytes(reader, magic, sizeof magic) || memcmp(magic, FLIGHT_FILE_MAGIC, sizeof FLIGHT_FILE_MAGIC) != 0)
        return Fail(problem, "not a Zephyr flight recording (no ZEPHYRFL at its start)");
    uint16_t version;
    if (!TakeU16(reader, &version))
        return Fail(problem, "ends inside its header");
    if (version < FORMAT_BEFORE_SITES || version > FORMAT_VERSION)
        return Fail(problem, "recording format " + std::to_string(version) + ", this Zephyr reads formats " +
                                 std::to_string(FORMAT_BEFORE_SITES) + " to " + std::to_string(FORMAT_VERSION));
    bool badText;
    if (!TakeText(reader, &recording->programVersion, MAX_VERSION_LENGTH, &badText))
        return Fail(problem, badText ? "its program version is not a short line of text" : "ends inside its header");
    uint8_t raceMode;
    uint32_t stateWords;
    if (!TakeU8(reader, &raceMode) || !TakeFloat(reader, &recording->fullThrust) ||
        !TakeU32(reader, &recording->terrainCheck))
        return Fail(problem, "ends inside its header");
    recording->site = DELIVERED_SITE;
    if (version != FORMAT_BEFORE_SITES && (!TakeText(reader, &recording->site, MAX_SITE_LENGTH, &badText) ||
                                           recording->site.empty()))
        return Fail(problem, badText || recording->site.empty() ? "its site is not a short line of text"
                                                                  : "ends inside its header");
    recording->pilot.clear();
    if (version > FORMAT_BEFORE_PILOT && !TakeText(reader, &recording->pilot, MAX_PILOT_LENGTH, &badText, ANY_BYTES))
        return Fail(problem, badText ? "its pilot's name is longer than " + std::to_string(MAX_PILOT_LENGTH) + " bytes"
                                     : "ends inside its header");
    uint8_t shown = 0;
    if (version > FORMAT_BEFORE_SHOWN && !TakeU8(reader, &shown))
        return Fail(problem, "ends inside its header");
    if (shown & ~SHOWN_GHOST)
        return Fail(problem, "it says something was shown that this Zephyr does not know of");
    recording->ghostShown = shown & SHOWN_GHOST;
    if (!TakeU32(reader, &stateWords))
        return Fail(problem, "ends inside its header");
    if (raceMode > GAME_MODE_COURSE)
        return Fail(problem, "game mode " + std::to_string(raceMode) +
                                 " is none of free flight (0), race (1) and the course (2)");
    recording->raceMode = raceMode;
    if (stateWords > (uint32_t)MAX_STATE_WORDS)
        return Fail(problem, "start state of " + std::to_string(stateWords) + " words is beyond the limit of " +
                                 std::to_string(MAX_STATE_WORDS));
    if (!reader.Has((size_t)stateWords * 4))
        return Fail(problem, "ends inside its start state");
    recording->startState.resize(stateWords);
    for (uint32_t& word : recording->startState)
        TakeU32(reader, &word);
    if (version <= FORMAT_BEFORE_WEATHER)
        recording->startState.resize(stateWords + WEATHER_WORDS, 0);
    if (version <= FORMAT_BEFORE_PLACES)
        recording->startState.resize(recording->startState.size() + PLACES_WORDS, 0);
    uint32_t frameCount;
    if (!TakeU32(reader, &frameCount))
        return Fail(problem, "ends inside its header");
    if (!TakeText(reader, &recording->verdict, MAX_VERDICT_LENGTH, &badText))
        return Fail(problem, badText ? "its verdict is not a short line of text" : "ends inside its header");
    for (float& coordinate : recording->finalPosition)
        if (!TakeFloat(reader, &coordinate))
            return Fail(problem, "ends inside its header");
    // Checked before anything is reserved, so a huge count costs nothing.
    if (reader.Left() < TRAILER_BYTES || frameCount > (reader.Left() - TRAILER_BYTES) / SMALLEST_FRAME)
        return Fail(problem, "frame count " + std::to_string(frameCount) + " is more than its " +
                                 std::to_string(reader.Left()) + " remaining bytes can hold");

    recording->frames.resize(frameCount);
    uint64_t keys[TAPE_KEY_WORDS] = {0, 0};
    for (uint32_t i = 0; i < frameCount; ++i) {
        const char* strange = nullptr;
        if (!TakeFrame(reader, &recording->frames[i], keys, version >= FORMAT_WITH_STRETCHES, &strange))
            return Fail(problem, (strange ? std::string(strange) + " in frame " : std::string("ends inside frame ")) +
                                     std::to_string(i + 1) + " of " + std::to_string(frameCount));
    }

    char endMark[sizeof END_MARK];
    if (!TakeBytes(reader, endMark, sizeof endMark) || memcmp(endMark, END_MARK, sizeof END_MARK) != 0)
        return Fail(problem, "no end mark after its " + std::to_string(frameCount) + " frames");
    size_t checked = reader.at;
    uint32_t crc;
    if (!TakeU32(reader, &crc))
        return Fail(problem, "ends inside its checksum");
    if (reader.Left() != 0)
        return Fail(problem, std::to_string(reader.Left()) + " stray bytes after its checksum");
    if (crc != Crc32(data, checked))
        return Fail(problem, "damaged: its checksum does not match its contents");
    return true;
}
