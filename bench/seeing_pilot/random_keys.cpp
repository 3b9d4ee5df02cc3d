// A pilot that presses the flying keys at random at a person's pace: the
// lessons must not pass by chance.
#include "bench/seeing_pilot/seeing_pilot.h"
#include "platform/platform.h"

static const int FLYING_KEYS[] = {VKEY_LEFT, VKEY_RIGHT, VKEY_UP, VKEY_DOWN, '1', '2', '3', '4', '5', 'T'};

Try RandomKeys(int lesson)
{
    Try result;
    Hands hands;
    double launch = LaunchLesson({lesson, false, 0}, hands, 0);
    while (!LessonOver() && Now() - launch < 200000) {
        // Each key held or not for the next 100 to 600 ms, one in four held.
        double until = Now() + Uniform(100, 600);
        for (int key : FLYING_KEYS)
            if (Uniform(0, 4) < 1)
                Hold(key, Now(), until - Now());
        while (Now() < until && !LessonOver())
            FlyFrame();
    }
    EndLesson(result);
    return result;
}
