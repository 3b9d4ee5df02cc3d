// The seven lessons in their order: where each begins and its line of goal.
// The starts lie over the delivered field, whose runway runs along +x from
// the launch point; the race lap starts where the race does. Another site
// moves them with its places (LessonPlacesOffset).
#include "course/course.h"
#include "flight/aircraft.h"

const Lesson LESSONS[LESSON_COUNT] = {
    {"Straight and level", "Lesson 1, straight and level: hold 30 to 50 ft for 8 s along the runway",
     {180, 40, 241, 32, false, 0.8f, 1}},
    {"Turns", "Lesson 2, turns: a full turn left, then a full turn right, at 25 to 70 ft",
     {250, 50, 241, 32, false, 0.6f, 1}},
    {"Circuit", "Lesson 3, circuit: round the field to the right at 20 to 70 ft, then land",
     {300, 35, 240, 20, false, 1.0f, 1}},
    {"Figure of eight", "Lesson 4, figure of eight: a circle each way through the gate, 25 to 70 ft",
     {300, 45, 241, 32, false, 0.6f, 1}},
    {"Spot landing", "Lesson 5, spot landing: land in the white box on the runway",
     {200, 30, 241, 30, false, 0.0f, 1}},
    {"Deadstick", "Lesson 6, deadstick: motor off from 200 ft, land on the field",
     {150, 200, 241, 32, false, 0.0f, 1}},
    {"Race lap", "Lesson 7, race lap: both pylons and the start line in 45 s",
     {420, 15, 290, 30, true, 1.0f, 2}},
};

bool LessonRaces(int lesson) { return lesson == LESSON_RACE_LAP; }

Vector3 LessonPlacesOffset(int lesson)
{
    if (LessonRaces(lesson))
        return RaceOffset();
    return Vector3(FreeFlightOffset().x, 0, FreeFlightOffset().z);
}
