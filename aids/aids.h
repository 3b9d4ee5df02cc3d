// Aids for seeing the model and learning to fly it: auto-zoom and the
// hand-set field of view, the close-up inset, the shadow, the self-levelling
// trainer with its approach cue, and slow motion. Each is off until its key is
// pressed; with all of them off the frame is drawn and flown exactly as
// without them. The choices are kept in the preferences file
// (prefs/), slow motion and the hand-set field of view excepted; the keys
// that switch them are the controls' (game/).
#pragma once

#include "flight/vector_math.h"

struct Aircraft;

struct AidChoices {
    bool autoZoom;   // Z: views 1 and 2 narrow as the model goes away
    bool closeUp;    // C: the inset that shows a distant model close up
    bool shadow;     // S: the model's shadow on the ground below it
    bool trainer;    // T: self-levelling, bank and pitch limits, approach cue
    bool slowMotion; // G: the clock at half speed; never in a race, never remembered
    bool ghost;      // B: racing, the best race's model flies beside the pilot's
    AidChoices();    // all off
};
extern AidChoices g_aids; // written by the aid keys and, at start-up, by the preferences file

// Degrees, vertical, of views 1 and 2 while auto-zoom is off; + and - step it.
// Today's view is the widest.
extern float g_handFieldOfView;
const float WIDEST_FIELD_OF_VIEW = 45;   // degrees, the view without aids
const float NARROWEST_FIELD_OF_VIEW = 5; // degrees

// A hand-set view narrower (+) or wider (-) by one step, while auto-zoom is off.
void StepHandFieldOfView(bool narrower);
// Back to the state of a program that has just started with no preferences;
// the two below are its parts in other files.
void ResetAids();
void ResetFieldOfView();
// The trainer forgets the last flight; the re-launch key calls it, so every
// flight is aided from the same state and a replay of it flies the same.
void ResetTrainer();
// The next frame's field of view is its target at once, not glided to: a
// re-launch starts at the launch's own view. Called by Relaunch.
void SnapFieldOfView();

// ---- Auto-zoom: the law and the frame's projection.
// The field of view (degrees) that shows the model at least MODEL_SCREEN_SHARE
// of the window's height across when it is `distance` ft from the eye,
// clamped to the narrowest and widest.
float AutoZoomFieldOfView(float distance);
const float MODEL_SCREEN_SHARE = 40.0f / 600; // 40 pixels of a 600-line window
// The model's span as the zoom and the close-up measure it, ft.
const float MODEL_SPAN = 4.1f;
// The projection of views 1 and 2 for this frame, after the view is set: the
// auto-zoom's (followed smoothly) for the model `distance` ft from the eye,
// or the hand-set one. View 3 always gets today's. Leaves the projection
// untouched while nothing differs from today.
void ApplyFieldOfView(int view, float distance);
float CurrentFieldOfView(); // degrees, as last applied

// ---- Drawing aids, each leaving the GL state as the frame expects it.
// A soft dark shape on the ground under the model, fading out with height.
void DrawShadow(const Aircraft& aircraft);
// The inset in the top left corner while the model, `distance` ft from the
// eye, looks small in view 1 or 2 of a flight in progress.
void DrawCloseUp(const Aircraft& aircraft, int view, bool flying, float distance);
// "Trainer" beside the readouts (when shown), the approach cue, and "Slow motion".
void DrawAidLabels(const Aircraft& aircraft, bool flying, bool hudVisible);

// ---- Trainer: between the controls and the flight model.
// Before the flight chain: keeps the pilot's inputs aside and writes the
// aided ones in their place. Uses only the frame's inputs and the aircraft's
// state, so a replay of the same inputs flies the same.
void ApplyTrainer(Aircraft& aircraft, bool flying);
// After the flight chain: the pilot's inputs back, so a joystick position that
// stays from frame to frame is never aided twice.
void RestorePilotInputs(Aircraft& aircraft);
const float TRAINER_BANK_LIMIT = 45;  // degrees either way
const float TRAINER_PITCH_LIMIT = 30; // degrees either way

// The approach cue, with the wings near level: the engine should be cut now
// (it is still on, and the model is on an approach: lined up low with the
// runway after a turn, not climbing away); the model glides too fast for a
// flare and wants a little Down first; or, with the engine off, Down should
// be held now for the flare (from the height above the ground and the sink).
enum ApproachCue { CUE_NONE, CUE_CUT, CUE_TOO_FAST, CUE_FLARE };
// Called by ApplyTrainer each frame, trainer on or off: what the cue keeps of
// the flight (whether it has turned off the launch's heading), which the
// flight never reads.
void WatchApproach(const Aircraft& aircraft, bool flying);
ApproachCue ApproachCueNow(const Aircraft& aircraft, bool flying);
bool FlareCueShowing(const Aircraft& aircraft, bool flying); // the flare's, CUE_FLARE
const char* ApproachCueText(ApproachCue cue);                // null for CUE_NONE

// ---- Slow motion: the clock rate the frame timer scales its step by.
float ClockRate(); // 0.5 in slow motion, else 1

// ---- What the trainer carries from frame to frame that the flight depends
// on, for the flight state a replay starts from: its last measurement.
struct TrainerMemory {
    float lastBank, lastPitch; // degrees
    bool measured;
};
void ReadTrainerMemory(TrainerMemory* memory);
void SetTrainerMemory(const TrainerMemory& memory);
