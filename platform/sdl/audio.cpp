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

static SDL_AudioDeviceID s_device; // 0 while none is open
static SoundProcedure s_procedure;
static unsigned char s_record[SOUND_RECORD_BYTES]; // written under the device's lock, read in the callback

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
    s_procedure(s_record, (float*)stream, bytes / (int)sizeof(float), SAMPLE_RATE);
}

// SDL's default device, opened with ALSA quiet; 0, and SDL's reason said, when none opens.
static SDL_AudioDeviceID OpenDefaultDevice(const SDL_AudioSpec& wanted)
{
    QuietAlsaErrors(IgnoreAlsaError);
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
    s_device = OpenDefaultDevice(wanted);
    if (!s_device)
        return false;
    SDL_PauseAudioDevice(s_device, 0);
    return true;
}

void HandSoundRecord(const void* record, int size)
{
    if (!s_device || size < 0 || size > SOUND_RECORD_BYTES)
        return;
    SDL_LockAudioDevice(s_device);
    memcpy(s_record, record, (size_t)size);
    SDL_UnlockAudioDevice(s_device);
}

void CloseSoundOutput()
{
    if (!s_device)
        return;
    SDL_CloseAudioDevice(s_device);
    s_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A device pulled out mid-flight (a headset unplugged) is said once and
// closed; the flight goes on silent.
void NoteSoundDeviceRemoved(const SDL_AudioDeviceEvent& event)
{
    if (!s_device || event.iscapture || event.which != s_device)
        return;
    fprintf(stderr, "zephyr: the sound device went away; flying on without sound\n");
    CloseSoundOutput();
}
