// The pilot's personal bests: the fastest whole race, the fastest lap and
// each lesson's best attempt, each with the recording of the flight that
// set it, in a folder of their own beside the flights, so that the rotation of the last flights never
// takes them. A text file names the times and the recordings; it is the one
// thing written last, so a best is either wholly kept or not at all, and
// programs racing at once take turns at the folder.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/posix/files.h"
#include "replay/replay.h"

static const char* const FOLDER_BELOW_STATE = "/bests";
static const char* const BESTS_FILE = "/bests.txt";
static const char* const DAMAGED_FILE = "/bests-damaged.txt"; // where a damaged one is kept
static const size_t LARGEST_BESTS_FILE = 4096;
static const size_t LARGEST_FILE_SET_ASIDE = (size_t)1 << 20; // searched for the names of recordings
static const size_t LONGEST_LINE = 400;
static const float LONGEST_TIME = 1e6f; // s; beyond any race a recording holds
static const int LAPS = (int)RACE_LAPS;

static const char* const KEY_RACE = "race";
static const char* const KEY_SPLITS = "race splits";
static const char* const KEY_RACE_FILE = "race recording";
static const char* const KEY_LAP = "lap";
static const char* const KEY_LAP_FILE = "lap recording";
static const char* const KEY_LESSON = "lesson "; // and the lesson's number: its result
static const char* const KEY_LESSON_FILE = " recording"; // after the number
static const char* const KEY_LESSON_LAP = " lap";        // the race lap's, after the number

static const char* const SITE_FOLDER_PREFIX = "/site-"; // below the field's, another site's bests

// Each site has bests of its own: a race at the slope is raced over other
// ground, and its best is no best at the field, nor a ghost to race there.
// The delivered field's are the folder itself, as they always were; a
// site's name, which its Site.txt gives, keeps only what is safe in a file name.
std::string BestsFolder()
{
    std::string state = UserFolder(USER_STATE);
    if (state.empty())
        return state;
    std::string folder = state + FOLDER_BELOW_STATE;
    std::string site = WorkingSiteName();
    if (site == DELIVERED_SITE)
        return folder;
    for (char& c : site)
        if (!isalnum((unsigned char)c) && c != '-' && c != '_' && c != '.')
            c = '_';
    return folder + SITE_FOLDER_PREFIX + site;
}

static bool IsTime(float seconds) { return std::isfinite(seconds) && seconds > 0 && seconds < LONGEST_TIME; }

// A number written with %.9g reads back to the same float.
static bool ReadTime(const std::string& text, float* seconds)
{
    char* end = nullptr;
    errno = 0;
    float value = strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !IsTime(value))
        return false;
    *seconds = value;
    return true;
}

static bool ReadSplits(const std::string& text, float (&splits)[LAPS])
{
    const char* at = text.c_str();
    for (int lap = 0; lap < LAPS; ++lap) {
        char* end = nullptr;
        errno = 0;
        splits[lap] = strtof(at, &end);
        if (end == at || errno != 0 || !IsTime(splits[lap]) || (lap > 0 && !(splits[lap] > splits[lap - 1])))
            return false;
        at = end;
    }
    while (*at == ' ')
        at++;
    return *at == '\0';
}

// A name in the folder, nothing that reaches outside it.
static bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.size() < 256 && name[0] != '.' && name.find('/') == std::string::npos;
}

// The recording a best names: there, readable, and of the game mode it was
// set in (a race's, or the course's).
static bool CheckRecording(const std::string& folder, const std::string& name, int mode, std::string* problem)
{
    FlightRecording flight;
    std::string path = folder + "/" + name;
    if (!LoadFlightRecording(path.c_str(), &flight, problem)) {
        *problem = "its recording " + path + ": " + *problem;
        return false;
    }
    if (flight.raceMode != mode) {
        *problem = "its recording " + path + (mode == 1 ? " is no race" : " is no lesson");
        return false;
    }
    return true;
}

static std::string LessonKey(int lesson, const char* what = "") { return KEY_LESSON + std::to_string(lesson) + what; }

// A line of a lesson's best taken into *lessons; false when its key is no
// lesson's or its value no such best.
static bool ReadLessonLine(const SettingLine& line, LessonBestKept* lessons)
{
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        LessonBestKept& kept = lessons[lesson - 1];
        if (line.key == LessonKey(lesson))
            return ReadLessonBestWord(line.value, &kept.result) && kept.result != BEST_NOT_FLOWN;
        if (line.key == LessonKey(lesson, KEY_LESSON_FILE))
            return IsPlainName(kept.file = line.value);
        if (line.key == LessonKey(lesson, KEY_LESSON_LAP))
            return LessonRaces(lesson) && ReadTime(line.value, &kept.lap);
    }
    return false;
}

// Its result and its recording, and a lap only for a pass of the race lap.
static bool LessonWhole(const LessonBestKept& kept)
{
    return kept.result != BEST_NOT_FLOWN && !kept.file.empty() &&
           (kept.lap == 0 || kept.result >= BEST_PASSED_WITH_TRAINER);
}

bool ReadPersonalBests(const std::string& folder, PersonalBests* bests, std::string* problem)
{
    *bests = PersonalBests();
    std::string text;
    std::string path = folder + BESTS_FILE;
    FileRead read = ReadCappedFile(path, LARGEST_BESTS_FILE, &text, problem);
    if (read == FILE_MISSING)
        return true;
    if (read == FILE_TOO_LARGE)
        *problem = "larger than the bests file ever is";
    std::vector<SettingLine> lines;
    if (read != FILE_READ || !ReadSettingLines(text, LONGEST_LINE, "#", &lines, problem)) {
        *problem = path + ": " + *problem;
        return false;
    }
    PersonalBests found;
    float raceTime = 0;
    bool race = false, splits = false, lap = false;
    for (const SettingLine& line : lines) {
        bool good = line.hasEquals;
        if (good && line.key == KEY_RACE)
            good = race = ReadTime(line.value, &raceTime);
        else if (good && line.key == KEY_SPLITS)
            good = splits = ReadSplits(line.value, found.times.raceSplits);
        else if (good && line.key == KEY_RACE_FILE)
            good = IsPlainName(found.raceFile = line.value);
        else if (good && line.key == KEY_LAP)
            good = lap = ReadTime(line.value, &found.times.lap);
        else if (good && line.key == KEY_LAP_FILE)
            good = IsPlainName(found.lapFile = line.value);
        else
            good = good && ReadLessonLine(line, found.lessons);
        if (!good) {
            *problem = path + ": line " + std::to_string(line.number) + ": \"" + line.text + "\" is not a best";
            return false;
        }
    }
    // Each best whole, or the file is not the program's.
    bool raceWhole = race && splits && !found.raceFile.empty() &&
                     found.times.raceSplits[LAPS - 1] == raceTime;
    bool lapWhole = lap && !found.lapFile.empty();
    if ((race || splits || !found.raceFile.empty()) && !raceWhole) {
        *problem = path + ": the race's best is not whole (its time, its splits ending at it, its recording)";
        return false;
    }
    if ((lap || !found.lapFile.empty()) && !lapWhole) {
        *problem = path + ": the lap's best is not whole (its time and its recording)";
        return false;
    }
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        const LessonBestKept& kept = found.lessons[lesson - 1];
        bool any = kept.result != BEST_NOT_FLOWN || !kept.file.empty() || kept.lap != 0;
        if (any && !LessonWhole(kept)) {
            *problem = path + ": lesson " + std::to_string(lesson) +
                       "'s best is not whole (its result, its recording, a lap only for a pass)";
            return false;
        }
    }
    bool good = true;
    // Each best that is forgotten says so, after the ones before it.
    auto forget = [&good, problem](const std::string& what, const std::string& why) {
        *problem = (good ? "" : *problem + "; ") + what + " is forgotten: " + why;
        good = false;
    };
    std::string why;
    if (raceWhole && !CheckRecording(folder, found.raceFile, 1, &why)) {
        forget("the best race", why);
        raceWhole = false;
    }
    if (lapWhole && !CheckRecording(folder, found.lapFile, 1, &why)) {
        forget("the best lap", why);
        lapWhole = false;
    }
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        const LessonBestKept& kept = found.lessons[lesson - 1];
        if (kept.result == BEST_NOT_FLOWN)
            continue;
        if (CheckRecording(folder, kept.file, GAME_MODE_COURSE, &why))
            bests->lessons[lesson - 1] = kept;
        else
            forget("the best of lesson " + std::to_string(lesson), why);
    }
    if (raceWhole) {
        bests->raceFile = found.raceFile;
        bests->times.hasRace = true;
        for (int i = 0; i < LAPS; ++i)
            bests->times.raceSplits[i] = found.times.raceSplits[i];
    }
    if (lapWhole) {
        bests->lapFile = found.lapFile;
        bests->times.hasLap = true;
        bests->times.lap = found.times.lap;
    }
    return good;
}

static std::string Time(float seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%.9g", seconds);
    return text;
}

static std::string BestsText(const PersonalBests& bests)
{
    std::string text = "# The pilot's personal bests, written by Zephyr after a race or a lesson that beats one.\n"
                       "# Times in seconds on the race clock; each names its flight's recording here.\n";
    if (bests.times.hasRace) {
        text += std::string(KEY_RACE) + " = " + Time(bests.times.raceSplits[LAPS - 1]) + "\n";
        text += std::string(KEY_SPLITS) + " =";
        for (float split : bests.times.raceSplits)
            text += " " + Time(split);
        text += "\n" + std::string(KEY_RACE_FILE) + " = " + bests.raceFile + "\n";
    }
    if (bests.times.hasLap) {
        text += std::string(KEY_LAP) + " = " + Time(bests.times.lap) + "\n";
        text += std::string(KEY_LAP_FILE) + " = " + bests.lapFile + "\n";
    }
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        const LessonBestKept& kept = bests.lessons[lesson - 1];
        if (kept.result == BEST_NOT_FLOWN)
            continue;
        text += LessonKey(lesson) + " = " + LessonBestWord(kept.result) + "\n";
        if (kept.lap != 0)
            text += LessonKey(lesson, KEY_LESSON_LAP) + " = " + Time(kept.lap) + "\n";
        text += LessonKey(lesson, KEY_LESSON_FILE) + " = " + kept.file + "\n";
    }
    return text;
}

// The fastest of a race's counted laps, each from the split before it (the
// first from the race clock's start); false with none counted.
static bool FastestLap(const FlightOffer& offer, float* fastest)
{
    int laps = offer.laps < LAPS ? offer.laps : LAPS;
    bool found = false;
    for (int lap = 0; lap < laps; ++lap) {
        float time = offer.splits[lap] - (lap == 0 ? 0 : offer.splits[lap - 1]);
        if (IsTime(time) && (!found || time < *fastest)) {
            *fastest = time;
            found = true;
        }
    }
    return found;
}

// The bests with the offered race's better ones taken in, marked new.
static PilotBests Merge(PilotBests bests, const FlightOffer& offer)
{
    bests.newRace = bests.newLap = false;
    float raceTime = offer.splits[LAPS - 1];
    if (offer.laps >= LAPS && IsTime(raceTime) && (!bests.hasRace || raceTime < bests.raceSplits[LAPS - 1])) {
        bests.hasRace = bests.newRace = true;
        for (int i = 0; i < LAPS; ++i)
            bests.raceSplits[i] = offer.splits[i];
    }
    float lap = 0;
    if (FastestLap(offer, &lap) && (!bests.hasLap || lap < bests.lap)) {
        bests.hasLap = bests.newLap = true;
        bests.lap = lap;
    }
    return bests;
}

// The lesson's kept best with the offered attempt taken in when it is
// better, marked new: a better result, or the same pass of the race lap in
// a shorter lap.
static LessonBestKept MergeLesson(LessonBestKept kept, const FlightOffer& offer)
{
    kept.isNew = false;
    float lap = 0;
    if (offer.result >= BEST_PASSED_WITH_TRAINER && LessonRaces(offer.lesson) && offer.laps >= 1 &&
        IsTime(offer.splits[0]))
        lap = offer.splits[0];
    if (offer.result > kept.result || (offer.result == kept.result && lap != 0 && (kept.lap == 0 || lap < kept.lap))) {
        kept.result = offer.result;
        kept.lap = lap;
        kept.isNew = true;
    }
    return kept;
}

// A damaged bests file is set aside for the pilot to mend by hand, and the
// recordings it names with it: each recording whose name it holds is kept.
// False when it is there but cannot be read: then none is to be removed.
static bool KeepNamedInFileSetAside(const std::string& folder, std::vector<std::string>* named)
{
    std::string text, problem;
    FileRead read = ReadCappedFile(folder + DAMAGED_FILE, LARGEST_FILE_SET_ASIDE, &text, &problem);
    if (read == FILE_MISSING)
        return true;
    if (read != FILE_READ)
        return false;
    for (const std::string& path : NewestFlightPaths(folder, INT_MAX)) {
        std::string name = path.substr(path.rfind('/') + 1);
        if (text.find(name) != std::string::npos)
            named->push_back(name);
    }
    return true;
}

static bool OffersLesson(const FlightOffer& offer) { return offer.lesson >= 1 && offer.lesson <= LESSON_COUNT; }

bool OfferToBests(const std::string& folder, const FlightOffer& offer, PersonalBests* bests, std::string* problem)
{
    *bests = PersonalBests();
    int lock = LockFolder(folder);
    if (lock < 0) {
        *problem = "cannot take " + folder + ": " + strerror(errno);
        return false;
    }
    // Read again under the lock: another program may have raced since.
    std::string readProblem;
    bool whole = ReadPersonalBests(folder, bests, &readProblem);
    if (!whole) {
        // Kept aside for the pilot to see, not written over.
        rename((folder + BESTS_FILE).c_str(), (folder + DAMAGED_FILE).c_str());
        fprintf(stderr, "zephyr: personal bests: %s (the file is kept as %s%s)\n", readProblem.c_str(),
                folder.c_str(), DAMAGED_FILE);
    }
    PersonalBests after = *bests;
    LessonBestKept* lesson = OffersLesson(offer) ? &after.lessons[offer.lesson - 1] : nullptr;
    if (lesson)
        *lesson = MergeLesson(*lesson, offer);
    else
        after.times = Merge(bests->times, offer);
    bool news = after.times.newRace || after.times.newLap || (lesson && lesson->isNew);
    // A file put aside is written again with the bests still whole, news or
    // none: the one best that was forgotten does not take the others with it.
    if (!news && whole) {
        UnlockFolder(lock);
        *bests = after;
        return true;
    }
    std::string recording;
    if (news) {
        std::string wanted = folder + "/" + FlightFileName(offer.when, offer.verdict);
        if (!SaveWholeFile(wanted, offer.file->data(), offer.file->size(), NEW_FILE, &recording)) {
            *problem = wanted + ": " + strerror(errno);
            UnlockFolder(lock);
            return false;
        }
        std::string name = recording.substr(recording.rfind('/') + 1);
        if (after.times.newRace)
            after.raceFile = name;
        if (after.times.newLap)
            after.lapFile = name;
        if (lesson && lesson->isNew)
            lesson->file = name;
    }
    std::string text = BestsText(after);
    if (!SaveWholeFile(folder + BESTS_FILE, text.data(), text.size(), REPLACE_FILE)) {
        *problem = folder + BESTS_FILE + ": " + strerror(errno);
        if (news)
            unlink(recording.c_str());
        UnlockFolder(lock);
        return false;
    }
    std::vector<std::string> named = {after.raceFile, after.lapFile};
    for (const LessonBestKept& kept : after.lessons)
        named.push_back(kept.file);
    if (KeepNamedInFileSetAside(folder, &named))
        RemoveRecordingsBut(folder, named);
    UnlockFolder(lock);
    *bests = after;
    return true;
}

void OfferFlightToBests(const FlightOffer& offer, bool onScreen)
{
    std::string folder = BestsFolder();
    PersonalBests bests;
    std::string problem = UserFolderMissing(USER_STATE);
    PilotBests shown;
    if (OffersLesson(offer)) {
        // A lesson's best is for --bests only; with no state folder at all the
        // flight's own line has said that nothing is kept.
        if (!folder.empty() && !OfferToBests(folder, offer, &bests, &problem))
            fprintf(stderr, "zephyr: personal best not kept: %s\n", problem.c_str());
        return;
    }
    if (!folder.empty() && OfferToBests(folder, offer, &bests, &problem)) {
        shown = bests.times;
    } else {
        // Shown all the same, for as long as the program runs.
        shown = Merge(CurrentPilotBests(), offer);
        if (shown.newRace || shown.newLap)
            fprintf(stderr, "zephyr: personal best not kept: %s\n", problem.c_str());
    }
    if (!onScreen)
        shown.newRace = shown.newLap = false;
    SetPilotBests(shown);
    // A new best race is the ghost to race from now on.
    FlightRecording race;
    std::string unread;
    if (shown.newRace && offer.laps >= LAPS &&
        DecodeFlightRecording(offer.file->data(), offer.file->size(), &race, &unread))
        TakeGhostOf(&race);
}

void TakePersonalBests()
{
    std::string folder = BestsFolder();
    if (folder.empty())
        return;
    PersonalBests bests;
    std::string problem;
    if (!ReadPersonalBests(folder, &bests, &problem))
        fprintf(stderr, "zephyr: personal bests: %s\n", problem.c_str());
    SetPilotBests(bests.times);
    FlightRecording race;
    if (bests.times.hasRace && LoadFlightRecording((folder + "/" + bests.raceFile).c_str(), &race, &problem))
        TakeGhostOf(&race);
}
