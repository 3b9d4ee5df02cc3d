// zephyr --bests: the pilot's personal bests in a terminal (the race, the
// lap, each lesson's best attempt), each with where its recording is, so
// that `zephyr --card` can show and verify it.
#include <cstdio>

#include "platform/posix/files.h"
#include "replay/replay.h"

// Lists the race, the lap and each lesson from one PersonalBests that ReadPersonalBests fills out
// of the bests folder. A best that exists is turned into text and handed to PrintBest, which puts
// its recording's path on a second line under a blank label of the same width; one that does not
// exist gets a "none yet" line instead.
static void PrintBest(const char* label, const std::string& what, const std::string& path)
{
    printf("%-8s %s, flown %s\n", label, what.c_str(), FlightDate(path.c_str()).c_str());
    printf("%-8s %s\n", "", path.c_str());
}

static std::string Seconds(float seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

int ShowPersonalBests()
{
    std::string folder = BestsFolder();
    if (folder.empty()) {
        fprintf(stderr, "zephyr: no personal bests: %s\n", UserFolderMissing(USER_STATE).c_str());
        return 1;
    }
    PersonalBests bests;
    std::string problem;
    bool read = ReadPersonalBests(folder, &bests, &problem);
    // A failed read does not end the listing: whatever bests holds is still printed, and the
    // failure shows again only in the exit status.
    if (!read)
        fprintf(stderr, "zephyr: personal bests: %s\n", problem.c_str());
    printf("Personal bests in %s\n", folder.c_str());
    // The split at the last lap's index serves as the time of the whole race.
    if (bests.times.hasRace)
        PrintBest("race", Seconds(bests.times.raceSplits[(int)RACE_LAPS - 1]) + " for " +
                              std::to_string((int)RACE_LAPS) + " laps", folder + "/" + bests.raceFile);
    else
        printf("%-8s none yet: a race of %d laps, finished, sets it (zephyr --race)\n", "race", (int)RACE_LAPS);
    if (bests.times.hasLap)
        PrintBest("lap", Seconds(bests.times.lap), folder + "/" + bests.lapFile);
    else
        printf("%-8s none yet: any lap counted in a race sets it\n", "lap");
    // Lessons count from 1 for the reader and from 0 in both arrays, hence the - 1.
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        const LessonBestKept& kept = bests.lessons[lesson - 1];
        std::string label = "lesson " + std::to_string(lesson);
        std::string what = std::string(LESSONS[lesson - 1].name) + ": ";
        if (kept.result == BEST_NOT_FLOWN) {
            printf("%-8s %snone yet\n", label.c_str(), what.c_str());
            continue;
        }
        what += LessonBestText(kept.result);
        // A lap of 0 means there is no time to add to the result.
        if (kept.lap != 0)
            what += " in " + Seconds(kept.lap);
        PrintBest(label.c_str(), what, folder + "/" + kept.file);
    }
    return read ? 0 : 1;
}
