// The flights folder: where every recording is kept, under what name, and
// the newest 20 of them.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "replay/flight_file.h"

const int FLIGHTS_KEPT = 20;
extern const char* const FLIGHT_FILE_SUFFIX; // ".zflight"

// flights in the user's state folder (UserFolder): $XDG_STATE_HOME/zephyr/flights,
// else $HOME/.local/state/zephyr/flights; empty when there is none.
std::string FlightFolder();
// "2026-05-17_14-03-09_crash-nose-too-low.zflight": local date and time, then
// the verdict in lower-case words joined by hyphens.
std::string FlightFileName(time_t when, const std::string& verdict);
// Writes the recording into the folder (made when missing) under its name,
// or with "-2", "-3", ... when that is taken, whole or not at all
// (SaveWholeFile), then removes the oldest recordings beyond FLIGHTS_KEPT.
// A failure costs only this recording: one line on standard error, false.
// The path written is put in *path.
bool SaveFlightRecording(const FlightRecording& recording, time_t when, std::string* path);
// The same for a file already encoded, named after its verdict.
bool SaveFlightFile(const std::vector<uint8_t>& bytes, const std::string& verdict, time_t when, std::string* path);
// Removes the oldest recordings of the folder until at most `keep` are left,
// the one just saved (its path) always among them. Only the program's own
// count and go: regular files with its names that start as a recording does,
// oldest by the date they were written; links, folders and other files are
// never touched.
void KeepNewestFlights(const std::string& folder, int keep, const std::string& saved);
// Removes the program's own recordings of the folder (as the rotation counts
// them) but those named in `keep`.
void RemoveRecordingsBut(const std::string& folder, const std::vector<std::string>& keep);
// The newest recording in the folder by that date; empty when there is none.
std::string NewestFlightPath(const std::string& folder);
// The newest `count` recordings of the folder by that date, newest first.
std::vector<std::string> NewestFlightPaths(const std::string& folder, int count);
