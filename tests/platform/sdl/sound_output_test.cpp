// The real sound output on SDL's disk driver: the record the frame hands over
// reaches the procedure on SDL's audio thread, a device that goes away is one
// line and silence, and no device at all is one line naming SDL's reason.
#include <atomic>
#include <cstdlib>

#include "sdl_fixture.h"
#include "sound/sound.h"

namespace {

std::atomic<int> s_calls;
std::atomic<float> s_throttle;
std::atomic<int> s_count, s_rate;

// Runs on SDL's audio thread: notes what it was given and plays silence.
void Record(const void* record, float* samples, int count, int sampleRate)
{
    s_throttle = static_cast<const SoundParameters*>(record)->throttle;
    s_count = count;
    s_rate = sampleRate;
    for (int i = 0; i < count; i++)
        samples[i] = 0;
    s_calls++;
}

struct SdlSoundOutput : SdlJoystickTest {
    void SetUp() override
    {
        SdlJoystickTest::SetUp();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (configHome + "/sound.raw").c_str(), 1);
        s_calls = 0;
        s_throttle = -1;
    }
    void TearDown() override
    {
        CloseSoundOutput();
        unsetenv("SDL_AUDIODRIVER");
        SdlJoystickTest::TearDown();
    }
    // Waits up to a second for the procedure to have seen this throttle.
    static bool Heard(float throttle)
    {
        for (int waited = 0; waited < 1000 && s_throttle != throttle; waited += 5)
            SDL_Delay(5);
        return s_throttle == throttle;
    }
    // The id of the one device that plays, 0 when none does.
    static SDL_AudioDeviceID PlayingDevice()
    {
        for (SDL_AudioDeviceID id = 1; id < 32; id++)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
                return id;
        return 0;
    }
    static void PushRemoval(SDL_AudioDeviceID id)
    {
        SDL_Event event = {};
        event.type = SDL_AUDIODEVICEREMOVED;
        event.adevice.which = id;
        event.adevice.iscapture = 0;
        SDL_PushEvent(&event);
    }
};

TEST_F(SdlSoundOutput, EachRecordHandedOverReachesTheAudioThread)
{
    ASSERT_TRUE(OpenSoundOutput(Record));
    EXPECT_TRUE(Heard(0.0f)) << "the all-zero record before any hand-over";
    SoundParameters parameters = SoundParameters();
    for (float throttle : {0.4f, 0.6f, 1.0f}) {
        parameters.throttle = throttle;
        HandSoundRecord(&parameters, sizeof parameters);
        EXPECT_TRUE(Heard(throttle)) << throttle;
    }
    EXPECT_EQ(s_count, 960);
    EXPECT_EQ(s_rate, 48000);
    CloseSoundOutput();
    int calls = s_calls;
    SDL_Delay(100);
    EXPECT_EQ(s_calls, calls) << "called after the close";
}

TEST_F(SdlSoundOutput, ADeviceThatGoesAwayIsOneLineAndSilence)
{
    ASSERT_TRUE(OpenSoundOutput(Record));
    SDL_AudioDeviceID device = PlayingDevice();
    ASSERT_NE(device, 0u);
    testing::internal::CaptureStderr();
    PushRemoval(device + 1); // another device's going changes nothing
    TakeFor(50);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);
    PushRemoval(device);
    TakeFor(50);
    PushRemoval(device);
    TakeFor(50);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zephyr: the sound device went away; flying on without sound\n");
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_STOPPED);
    SoundParameters parameters = SoundParameters();
    parameters.throttle = 1;
    HandSoundRecord(&parameters, sizeof parameters); // the frame goes on handing over, to nobody
    int calls = s_calls;
    SDL_Delay(60);
    EXPECT_EQ(s_calls, calls);
}

TEST_F(SdlSoundOutput, NoDeviceIsOneLineNamingSdlsReason)
{
    setenv("SDL_AUDIODRIVER", "none-such", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenSoundOutput(Record));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("zephyr: flying without sound: "), 0u) << said;
    EXPECT_NE(said.find("none-such"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    SoundParameters parameters = SoundParameters();
    HandSoundRecord(&parameters, sizeof parameters);
    SDL_Delay(60);
    EXPECT_EQ(s_calls, 0);
}

} // namespace
