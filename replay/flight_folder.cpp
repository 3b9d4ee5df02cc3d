// The flights folder: where recordings are kept, how they are named, and the
// rotation that keeps the newest twenty.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replay/replay.h"

const char* const FLIGHT_FILE_SUFFIX = ".zflight";

// Appended to a path without a trailing slash, hence the leading one; the same holds for the
// constant below.
static const char* const FOLDER_BELOW_STATE = "/zephyr/flights";
static const char* const STATE_BELOW_HOME = "/.local/state";
static const size_t STAMP_LENGTH = 19; // "2026-05-17_14-03-09"
// 67108864 bytes; keeps a wrong path given to LoadFlightRecording from filling the memory.
static const size_t LARGEST_FILE = 64u << 20; // bytes; hours of flight are a few megabytes

std::string FlightFolder()
{
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules ask, and HOME is tried
    // next. An empty result means there is no folder, and SaveFlightRecording then gives up.
    const char* state = getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + FOLDER_BELOW_STATE;
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + STATE_BELOW_HOME + FOLDER_BELOW_STATE;
    return "";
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

static std::vector<std::string> FlightFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return names;
    while (struct dirent* entry = readdir(directory))
        if (IsFlightFileName(entry->d_name))
            names.push_back(entry->d_name);
    closedir(directory);
    // The stamp leads the name with fixed widths from year down to second, so alphabetical order
    // is the order of the stamps, oldest first. The rotation and NewestFlightPath both rely on it.
    std::sort(names.begin(), names.end());
    return names;
}

void KeepNewestFlights(const std::string& folder, int keep)
{
    std::vector<std::string> names = FlightFileNames(folder);
    // With 23 names and keep at 20, indexes 0 to 2 are removed. Adding keep on the left avoids a
    // subtraction that would wrap when there are fewer files than that.
    for (size_t i = 0; i + keep < names.size(); ++i)
        unlink((folder + "/" + names[i]).c_str());
}

std::string NewestFlightPath(const std::string& folder)
{
    std::vector<std::string> names = FlightFileNames(folder);
    return names.empty() ? "" : folder + "/" + names.back();
}

// mkdir -p, private: the folders say when the pilot flew.
static bool MakeFolders(const std::string& folder)
{
    // Starts at 1 to pass over the leading slash and runs up to size so the full path is made too:
    // "/a/b" makes "/a" and then "/a/b".
    for (size_t slash = 1; slash <= folder.size(); ++slash) {
        if (slash < folder.size() && folder[slash] != '/')
            continue;
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat status;
    // EEXIST above is also what a plain file of that name gives, so the end result must be
    // confirmed to be a directory.
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool WriteWhole(FILE* file, const std::vector<uint8_t>& bytes)
{
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The flush comes first so that it runs even after a short write; buffered bytes may only meet
    // a full disk here.
    return fflush(file) == 0 && written && !ferror(file);
}

// Two flights ending in the same second get "-2", "-3" before the suffix.
static std::string FreePath(const std::string& folder, const std::string& name)
{
    std::string stem = name.substr(0, name.size() - strlen(FLIGHT_FILE_SUFFIX));
    std::string path = folder + "/" + name;
    for (int n = 2; access(path.c_str(), F_OK) == 0; ++n)
        path = folder + "/" + stem + "-" + std::to_string(n) + FLIGHT_FILE_SUFFIX;
    return path;
}

// Writes beside the final name and renames at the end, so a reader finds either no recording or a
// complete one. *path is set before the writing starts and may name no file when false is
// returned.
bool SaveFlightRecording(const FlightRecording& recording, time_t when, std::string* path)
{
    std::string folder = FlightFolder();
    if (folder.empty()) {
        fprintf(stderr, "zephyr: flight not recorded: neither XDG_STATE_HOME nor HOME is set\n");
        return false;
    }
    if (!MakeFolders(folder)) {
        fprintf(stderr, "zephyr: flight not recorded: cannot make %s: %s\n", folder.c_str(), strerror(errno));
        return false;
    }
    *path = FreePath(folder, FlightFileName(when, recording.verdict));
    // Same folder, because rename cannot cross file systems; the ending also keeps an unfinished
    // file out of FlightFileNames.
    std::string temporary = *path + ".part";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (!file) {
        fprintf(stderr, "zephyr: flight not recorded: %s: %s\n", temporary.c_str(), strerror(errno));
        return false;
    }
    bool written = WriteWhole(file, EncodeFlightRecording(recording));
    // Kept at once, since fclose and unlink may change errno before the message is printed.
    int error = errno;
    bool closed = fclose(file) == 0;
    if (!written || !closed || rename(temporary.c_str(), path->c_str()) != 0) {
        // Only the rename can have failed here, so its errno is the one to report.
        if (written && closed)
            error = errno;
        unlink(temporary.c_str());
        fprintf(stderr, "zephyr: flight not recorded: %s: %s\n", path->c_str(), strerror(error));
        return false;
    }
    // Runs after the rename so that the new recording counts among those kept.
    KeepNewestFlights(folder, FLIGHTS_KEPT);
    return true;
}

bool LoadFlightRecording(const char* path, FlightRecording* recording, std::string* problem)
{
    FILE* file = fopen(path, "rb");
    if (!file) {
        *problem = strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t count;
    // Stops once the limit is passed, so at most one block beyond it is held; the size test after
    // the loop then refuses the file.
    while (bytes.size() <= LARGEST_FILE && (count = fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + count);
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) {
        *problem = "cannot be read";
        return false;
    }
    if (bytes.size() > LARGEST_FILE) {
        *problem = "larger than any flight recording";
        return false;
    }
    return DecodeFlightRecording(bytes.data(), bytes.size(), recording, problem);
}
