// Sound output on SDL's audio: the default device at 48 kHz, float mono,
// filled by the program's procedure on SDL's audio thread from the last
// parameters the frame handed over. SDL holds the device's lock around every
// call of the callback, so the hand-over under the same lock is all the two
// threads share.
#include <cstdio>

#include <SDL.h>

#include "platform/platform.h"

static const int SAMPLE_RATE = 48000;     // Hz
static const Uint16 BUFFER_FRAMES = 1024; // 21 ms a buffer

static SDL_AudioDeviceID s_device; // 0 while none is open
static SoundProcedure s_procedure;
static SoundParameters s_parameters; // written under the device's lock, read in the callback

static void SDLCALL FillDeviceBuffer(void*, Uint8* stream, int bytes)
{
    s_procedure(s_parameters, (float*)stream, bytes / (int)sizeof(float), SAMPLE_RATE);
}

bool OpenSoundOutput(SoundProcedure procedure)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "zephyr: flying without sound: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted = {};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = FillDeviceBuffer;
    s_procedure = procedure;
    s_parameters = SoundParameters();
    // No changes allowed: SDL converts to whatever the device wants, so the
    // procedure always fills the buffers it was written for.
    s_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!s_device) {
        fprintf(stderr, "zephyr: flying without sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(s_device, 0);
    return true;
}

void HandSoundParameters(const SoundParameters& parameters)
{
    if (!s_device)
        return;
    SDL_LockAudioDevice(s_device);
    s_parameters = parameters;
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
