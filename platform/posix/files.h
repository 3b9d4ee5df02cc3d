// The user's files, for every folder of the program: where the user's own
// folders are, reading a file only when it is a regular one of a sensible
// size, the lines of a "key = value" file, and saving a file whole or not at
// all. On the C and C++ libraries alone, so that any folder may include it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// ---- The user's folders ----------------------------------------------------
// One rule for both: $XDG_CONFIG_HOME/zephyr (USER_STATE: $XDG_STATE_HOME/zephyr),
// else $HOME/.config/zephyr ($HOME/.local/state/zephyr). A variable that is
// empty or not an absolute path counts as unset, as the XDG convention asks:
// a relative one would put the user's files wherever the program was started,
// which is the data folder.
enum UserFolderKind { USER_CONFIG, USER_STATE };
// Empty when neither variable can be had.
std::string UserFolder(UserFolderKind kind);
// Why UserFolder(kind) is empty, for a line on standard error: "neither
// XDG_STATE_HOME nor HOME is set", or what is true of each of them.
std::string UserFolderMissing(UserFolderKind kind);
// UserFolder(USER_CONFIG)/fileName; empty when the folder is.
std::string UserConfigPath(const char* fileName);

// ---- Reading ---------------------------------------------------------------
// Opens path with fopen's mode only when it is a regular file (or a link to
// one), and never waits to do so: a FIFO or a device is opened without
// blocking, seen for what it is and closed. Null with errno set otherwise
// (EINVAL for a file that is not a regular one).
FILE* OpenRegularFile(const char* path, const char* mode);

enum FileRead { FILE_READ, FILE_MISSING, FILE_TOO_LARGE, FILE_UNREADABLE };
// The whole of the regular file at path into *bytes, when it holds at most
// maxBytes; nothing beyond maxBytes + 1 is read, whatever the file says its
// size is. On FILE_UNREADABLE *problem says why ("not a regular file", or the
// system's reason); *bytes is filled only on FILE_READ.
FileRead ReadCappedFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* problem);

// One line of a "key = value" file that says something.
struct SettingLine {
    int number;        // the line's number, from 1
    std::string text;  // the line without the blanks at its ends
    bool hasEquals;    // key and value are set only when the line has an '='
    std::string key;   // before the first '=', without the blanks at its ends
    std::string value; // after it, the same
};
// The lines of text other than blank ones and those whose first non-blank
// character is one of commentMarks. A UTF-8 byte-order mark at the start is
// passed over, as editors on other systems write one. False, with *problem
// naming the line ("line 3: too long"), for a line longer than maxLine bytes
// or a NUL byte, which no text file holds.
bool ReadSettingLines(const std::string& text, size_t maxLine, const char* commentMarks,
                      std::vector<SettingLine>* lines, std::string* problem);

// ---- Saving ----------------------------------------------------------------
// mkdir -p: the missing folders of the path made private to the user (0700),
// as the XDG convention asks. True when the path is then a folder.
bool MakePrivateFolders(const std::string& folder);

enum SaveRule {
    REPLACE_FILE, // the file at path, if any, is replaced
    NEW_FILE      // a file at path is kept: the first free of path, then "-2", "-3", ... before its suffix
};
// Writes size bytes as the whole of a file, making the folders above it
// (MakePrivateFolders). A crash, a power cut or a full disk at any moment
// leaves the old file or the new one, never part of one, and programs saving
// at once never mix their bytes: they are written under a unique name beside
// the file, created exclusively, flushed to the disk, then renamed into
// place (NEW_FILE: onto a name no other file has taken, checked by the rename
// itself). *saved, when given, is set to the path written. False, with errno
// set and the temporary removed, when it cannot.
bool SaveWholeFile(const std::string& path, const void* data, size_t size, SaveRule rule,
                   std::string* saved = nullptr);

// Programs that read some files of a folder, change them and write them back
// take turns: LockFolder waits until no other program holds the folder (made
// when missing) and returns what UnlockFolder lets go of; -1, with errno set,
// when the lock cannot be had. The lock is a file, ".lock", in the folder,
// and goes with the program, however it ends.
int LockFolder(const std::string& folder);
void UnlockFolder(int lock);
