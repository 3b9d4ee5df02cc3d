// The flights folder: where recordings are kept, how they are named, and the
// rotation that keeps the newest twenty.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

#include "platform/posix/files.h"
#include "replay/flight_folder.h"

const char* const FLIGHT_FILE_SUFFIX = ".zflight";

static const char* const FOLDER_BELOW_STATE = "/flights";
static const size_t STAMP_LENGTH = 19; // "2026-05-17_14-03-09"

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
        if (letter)
            words += c;
        else if (!words.empty() && words.back() != '-')
            words += '-';
    }
    while (!words.empty() && words.back() == '-')
        words.pop_back();
    return words.empty() ? "flight" : words;
}

std::string FlightFileName(time_t when, const std::string& verdict)
{
    struct tm local;
    char stamp[32] = "0000-00-00_00-00-00";
    if (localtime_r(&when, &local))
        strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string(stamp) + "_" + VerdictWords(verdict) + FLIGHT_FILE_SUFFIX;
}

// Only names this program gives: a date stamp, a verdict and the suffix.
static bool IsFlightFileName(const std::string& name)
{
    size_t suffix = strlen(FLIGHT_FILE_SUFFIX);
    if (name.size() < STAMP_LENGTH + 2 + suffix || name.compare(name.size() - suffix, suffix, FLIGHT_FILE_SUFFIX) != 0)
        return false;
    for (size_t i = 0; i < STAMP_LENGTH; ++i) {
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
    std::sort(names.begin(), names.end());
    return names;
}

void KeepNewestFlights(const std::string& folder, int keep)
{
    std::vector<std::string> names = FlightFileNames(folder);
    for (size_t i = 0; i + keep < names.size(); ++i)
        unlink((folder + "/" + names[i]).c_str());
}

std::string NewestFlightPath(const std::string& folder)
{
    std::vector<std::string> names = FlightFileNames(folder);
    return names.empty() ? "" : folder + "/" + names.back();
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
    KeepNewestFlights(folder, FLIGHTS_KEPT);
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
    if (read != FILE_READ)
        return false;
    return DecodeFlightRecording((const uint8_t*)bytes.data(), bytes.size(), recording, problem);
}
