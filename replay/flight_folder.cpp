// The flights folder: where recordings are kept, how they are named, and the
// rotation that keeps the newest twenty.
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/frame.h"
#include "platform/posix/files.h"
#include "replay/flight_folder.h"

const char* const FLIGHT_FILE_SUFFIX = ".zflight";

static const char* const FOLDER_BELOW_STATE = "/flights";
static const size_t STAMP_LENGTH = 19; // "2026-05-17_14-03-09"
static const float MOST_THRUST = 1000; // lb; the settings file allows a few

std::string FlightFolder()
{
    std::string state = UserFolder(USER_STATE);
    return state.empty() ? state : state + FOLDER_BELOW_STATE;
}

// "CRASH! -- Nose too low" becomes "crash-nose-too-low".
static std::string VerdictWords(const std::string& verdict)
{
    std::string words;
    for (char c : verdict) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c >= 'A' && c <= 'Z') {
            c = (char)(c - 'A' + 'a');
            letter = true;
        }
        // A run of other characters becomes one hyphen, and none is put at the start. Bytes
        // outside ASCII count as such characters too.
        if (letter)
            words += c;
        else if (!words.empty() && words.back() != '-')
            words += '-';
    }
    while (!words.empty() && words.back() == '-')
        words.pop_back();
    // A verdict without letters or digits still needs a word, as IsFlightFileName wants at least
    // one character after the stamp's underscore.
    return words.empty() ? "flight" : words;
}

std::string FlightFileName(time_t when, const std::string& verdict)
{
    struct tm local;
    // Stays in place if the time cannot be converted. It has the shape of a real stamp, so the
    // file is still recognised, and it sorts before real dates.
    char stamp[32] = "0000-00-00_00-00-00";
    if (localtime_r(&when, &local))
        strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string(stamp) + "_" + VerdictWords(verdict) + FLIGHT_FILE_SUFFIX;
}

// Only names this program gives: a date stamp, a verdict and the suffix.
static bool IsFlightFileName(const std::string& name)
{
    size_t suffix = strlen(FLIGHT_FILE_SUFFIX);
    // The shortest name is 29 characters: 19 of stamp, an underscore, one of verdict and 8 of
    // suffix. The length test comes first so that the subtraction cannot wrap.
    if (name.size() < STAMP_LENGTH + 2 + suffix || name.compare(name.size() - suffix, suffix, FLIGHT_FILE_SUFFIX) != 0)
        return false;
    for (size_t i = 0; i < STAMP_LENGTH; ++i) {
        // In "2026-05-17_14-03-09" these are the places between the digits; place 10, between date
        // and time, holds the underscore.
        bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        char expected = i == 10 ? '_' : '-';
        if (separator ? name[i] != expected : (name[i] < '0' || name[i] > '9'))
            return false;
    }
    return name[STAMP_LENGTH] == '_';
}

// A recording the program wrote, as the rotation sees it.
struct KeptFlight {
    std::string name;
    struct timespec modified; // its own date: when it was written
    int copy;                 // 2 for "...-2.zflight", 1 for the first of its second
};

// "-2" before the suffix of the second flight saved in a second.
static int CopyNumber(const std::string& name)
{
    size_t end = name.size() - strlen(FLIGHT_FILE_SUFFIX);
    size_t digits = end;
    while (digits > STAMP_LENGTH && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        digits--;
    if (digits == end || name[digits - 1] != '-' || end - digits > 6)
        return 1;
    return atoi(name.c_str() + digits);
}

// A regular file (not a link, a folder or a FIFO) that starts as every
// recording does; opening it never waits nor follows a link.
static bool IsOwnRecording(const std::string& path, struct stat* status)
{
    if (lstat(path.c_str(), status) != 0 || !S_ISREG(status->st_mode))
        return false;
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char start[sizeof FLIGHT_FILE_MAGIC];
    bool own = read(descriptor, start, sizeof start) == (ssize_t)sizeof start &&
               memcmp(start, FLIGHT_FILE_MAGIC, sizeof start) == 0;
    close(descriptor);
    return own;
}

static bool Older(const KeptFlight& a, const KeptFlight& b)
{
    if (a.modified.tv_sec != b.modified.tv_sec)
        return a.modified.tv_sec < b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec)
        return a.modified.tv_nsec < b.modified.tv_nsec;
    // Written within the clock's step: the date and copy in their names decide.
    int stamp = a.name.compare(0, STAMP_LENGTH, b.name, 0, STAMP_LENGTH);
    if (stamp != 0)
        return stamp < 0;
    return a.copy != b.copy ? a.copy < b.copy : a.name < b.name;
}

// The recordings of the folder, oldest first by their own dates: a name's
// date can be anything (a clock set wrong, a file copied in), when it was
// written cannot.
static std::vector<KeptFlight> OwnRecordings(const std::string& folder)
{
    std::vector<KeptFlight> kept;
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return kept;
    while (struct dirent* entry = readdir(directory)) {
        struct stat status;
        if (IsFlightFileName(entry->d_name) && IsOwnRecording(folder + "/" + entry->d_name, &status))
            kept.push_back({entry->d_name, status.st_mtim, CopyNumber(entry->d_name)});
    }
    closedir(directory);
    std::sort(kept.begin(), kept.end(), Older);
    return kept;
}

void KeepNewestFlights(const std::string& folder, int keep, const std::string& saved)
{
    std::vector<KeptFlight> kept = OwnRecordings(folder);
    std::string savedName = saved.substr(saved.rfind('/') + 1);
    size_t others = kept.size();
    for (const KeptFlight& flight : kept)
        if (flight.name == savedName)
            others--;
    size_t room = (size_t)keep - (others < kept.size() ? 1 : 0);
    for (size_t i = 0; i < kept.size() && others > room; ++i)
        if (kept[i].name != savedName) {
            unlink((folder + "/" + kept[i].name).c_str());
            others--;
        }
}

void RemoveRecordingsBut(const std::string& folder, const std::vector<std::string>& keep)
{
    for (const KeptFlight& flight : OwnRecordings(folder))
        if (std::find(keep.begin(), keep.end(), flight.name) == keep.end())
            unlink((folder + "/" + flight.name).c_str());
}

std::string NewestFlightPath(const std::string& folder)
{
    std::vector<KeptFlight> kept = OwnRecordings(folder);
    return kept.empty() ? "" : folder + "/" + kept.back().name;
}

std::vector<std::string> NewestFlightPaths(const std::string& folder, int count)
{
    std::vector<KeptFlight> kept = OwnRecordings(folder);
    std::vector<std::string> paths;
    for (size_t i = kept.size(); i-- > 0 && (int)paths.size() < count;)
        paths.push_back(folder + "/" + kept[i].name);
    return paths;
}

bool SaveFlightRecording(const FlightRecording& recording, time_t when, std::string* path)
{
    return SaveFlightFile(EncodeFlightRecording(recording), recording.verdict, when, path);
}

bool SaveFlightFile(const std::vector<uint8_t>& bytes, const std::string& verdict, time_t when, std::string* path)
{
    std::string folder = FlightFolder();
    if (folder.empty()) {
        fprintf(stderr, "zephyr: flight not recorded: %s\n", UserFolderMissing(USER_STATE).c_str());
        return false;
    }
    // Private: the folders say when the pilot flew.
    if (!MakePrivateFolders(folder)) {
        fprintf(stderr, "zephyr: flight not recorded: cannot make %s: %s\n", folder.c_str(), strerror(errno));
        return false;
    }
    std::string wanted = folder + "/" + FlightFileName(when, verdict);
    if (!SaveWholeFile(wanted, bytes.data(), bytes.size(), NEW_FILE, path)) {
        fprintf(stderr, "zephyr: flight not recorded: %s: %s\n", wanted.c_str(), strerror(errno));
        return false;
    }
    KeepNewestFlights(folder, FLIGHTS_KEPT, *path);
    return true;
}

bool LoadFlightRecording(const char* path, FlightRecording* recording, std::string* problem)
{
    std::string bytes;
    FileRead read = ReadCappedFile(path, LARGEST_FLIGHT_FILE, &bytes, problem);
    if (read == FILE_MISSING)
        *problem = strerror(ENOENT);
    if (read == FILE_TOO_LARGE)
        *problem = "larger than any flight recording";
    if (read != FILE_READ || !DecodeFlightRecording((const uint8_t*)bytes.data(), bytes.size(), recording, problem))
        return false;
    // A start state from before the course lacks the lesson's words before
    // the places' zeros the reader added: no lesson, zeros, so the zeros go
    // at the end alike. (The file's reader knows words, not the flight.)
    if (recording->startState.size() == FlightStateWordsBeforeCourse())
        recording->startState.resize(FlightStateWords(), 0);
    return CanStartFlight(*recording, problem);
}

// Its checksum says only that the file is as written, not what wrote it.
// Another version's count of words is the reader's to name.
bool CanStartFlight(const FlightRecording& recording, std::string* problem)
{
    if (std::fabs(recording.fullThrust) <= MOST_THRUST &&
        (recording.startState.size() != FlightStateWords() || IsFlightState(recording.startState)))
        return true;
    *problem = "its start holds a number that is no flight's: not finite, or far beyond any flight's";
    return false;
}
