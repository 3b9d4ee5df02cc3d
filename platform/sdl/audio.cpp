// Sound output on SDL's audio: the default device at 48 kHz, float mono,
// filled by the program's procedure on SDL's audio thread from the last
// record the frame handed over. SDL holds the device's lock around every
// call of the callback, so the hand-over under the same lock is all the two
// threads share.
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_shared.h"

static const int SAMPLE_RATE = 48000;     // Hz
static const Uint16 BUFFER_FRAMES = 960; // 20 ms a buffer

// The names the desktop's mixer shows for the program and its stream
// (PulseAudio and PipeWire).
static const char* const MIXER_APP_NAME = "Zephyr";
static const char* const MIXER_STREAM_NAME = "Flight";

// At close the stream fades out and then plays silence for a few buffers, so
// that the device's own queue holds nothing but silence when it stops: no
// click at quit. A device that has stopped calling for buffers is not waited
// for longer than CLOSING_WAIT_MS.
static const int CLOSING_FADE_FRAMES = SAMPLE_RATE / 40; // 25 ms
static const int CLOSING_SILENT_BUFFERS = 3;
static const Uint32 CLOSING_WAIT_MS = 250;

// Not every driver tells when its device or server goes away (PipeWire's
// does not): a device that has asked for no buffer for STALL_MS while the
// frame has handed it records at least STALL_FRAMES times is taken as gone.
// Counting frames keeps a process that was stopped and continued from
// taking its own pause for a lost device.
static const Uint32 STALL_MS = 1500;
static const int STALL_FRAMES = 10;

static SDL_AudioDeviceID s_device; // 0 while none is open
static SoundProcedure s_procedure;
// Written under the device's lock, read in the callback.
static unsigned char s_record[SOUND_RECORD_BYTES];
static bool s_closing;       // the fade has begun
static int s_fadedFrames;    // frames of the fade played
static int s_silentBuffers;  // whole buffers of silence played after it
static Uint32 s_lastFill;    // SDL_GetTicks at the last buffer filled, or at the opening
static int s_framesSinceFill; // records handed over since

// The library SDL's ALSA driver loads; it stays loaded for the life of the
// process, since the handler set in it lives here.
static const char* const ALSA_LIBRARY = "libasound.so.2";

typedef void (*AlsaErrorHandler)(const char* file, int line, const char* function, int error, const char* format, ...);
static void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA's library prints eight lines of its
// own while SDL tries it, before SDL gives its reason; only that reason is
// said. A null handler puts ALSA's own back.
static void QuietAlsaErrors(AlsaErrorHandler handler)
{
    typedef int (*SetHandlerFunction)(AlsaErrorHandler);
    static void* library = SDL_LoadObject(ALSA_LIBRARY);
    SetHandlerFunction setHandler =
        library ? (SetHandlerFunction)SDL_LoadFunction(library, "snd_lib_error_set_handler") : nullptr;
    if (setHandler)
        setHandler(handler);
}

static void SDLCALL FillDeviceBuffer(void*, Uint8* stream, int bytes)
{
    float* samples = (float*)stream;
    int count = bytes / (int)sizeof(float);
    s_procedure(s_record, samples, count, SAMPLE_RATE);
    s_lastFill = SDL_GetTicks();
    s_framesSinceFill = 0;
    if (!s_closing)
        return;
    if (s_fadedFrames >= CLOSING_FADE_FRAMES)
        s_silentBuffers++;
    for (int i = 0; i < count; i++, s_fadedFrames++)
        samples[i] *= s_fadedFrames < CLOSING_FADE_FRAMES ? 1 - (float)s_fadedFrames / CLOSING_FADE_FRAMES : 0;
}

// SDL's default device, opened with ALSA quiet; 0, and SDL's reason said, when none opens.
static SDL_AudioDeviceID OpenDefaultDevice(const SDL_AudioSpec& wanted)
{
    QuietAlsaErrors(IgnoreAlsaError);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, MIXER_APP_NAME);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, MIXER_STREAM_NAME);
    bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No changes allowed: SDL converts to whatever the device wants, so the
    // procedure always fills the buffers it was written for.
    SDL_AudioDeviceID device = started ? SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0) : 0;
    if (!device)
        fprintf(stderr, "zephyr: flying without sound: %s\n", SDL_GetError());
    if (started && !device)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    QuietAlsaErrors(nullptr);
    return device;
}

bool OpenSoundOutput(SoundProcedure procedure)
{
    SDL_AudioSpec wanted = {};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = FillDeviceBuffer;
    s_procedure = procedure;
    memset(s_record, 0, sizeof s_record);
    s_closing = false;
    s_fadedFrames = s_silentBuffers = s_framesSinceFill = 0;
    s_lastFill = SDL_GetTicks();
    s_device = OpenDefaultDevice(wanted);
    if (!s_device)
        return false;
    SDL_PauseAudioDevice(s_device, 0);
    return true;
}

static void CloseDevice()
{
    SDL_CloseAudioDevice(s_device);
    s_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

static void SayDeviceGone() { fprintf(stderr, "zephyr: the sound device went away; flying on without sound\n"); }

void HandSoundRecord(const void* record, int size)
{
    if (!s_device || size < 0 || size > SOUND_RECORD_BYTES)
        return;
    SDL_LockAudioDevice(s_device);
    memcpy(s_record, record, (size_t)size);
    bool stalled = ++s_framesSinceFill >= STALL_FRAMES && SDL_GetTicks() - s_lastFill >= STALL_MS;
    SDL_UnlockAudioDevice(s_device);
    if (stalled) {
        SayDeviceGone();
        CloseDevice();
    }
}

// Lets the stream fade out, then the device's queue fill with silence.
static void FadeOut()
{
    if (SDL_GetAudioDeviceStatus(s_device) != SDL_AUDIO_PLAYING)
        return;
    SDL_LockAudioDevice(s_device);
    s_closing = true;
    SDL_UnlockAudioDevice(s_device);
    Uint32 start = SDL_GetTicks();
    for (bool silent = false; !silent && SDL_GetTicks() - start < CLOSING_WAIT_MS;) {
        SDL_Delay(5);
        SDL_LockAudioDevice(s_device);
        silent = s_silentBuffers >= CLOSING_SILENT_BUFFERS;
        SDL_UnlockAudioDevice(s_device);
    }
}

void CloseSoundOutput()
{
    if (!s_device)
        return;
    FadeOut();
    CloseDevice();
}

// A device pulled out mid-flight (a headset unplugged) is said once and
// closed; the flight goes on silent.
void NoteSoundDeviceRemoved(const SDL_AudioDeviceEvent& event)
{
    if (!s_device || event.iscapture || event.which != s_device)
        return;
    SayDeviceGone();
    CloseDevice();
}
