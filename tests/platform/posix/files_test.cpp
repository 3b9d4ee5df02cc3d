// The user's files: the one folder rule, the capped reader, the lines of a
// "key = value" file and the whole-file save.
#include "platform/posix/files.h"

#include "working_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The variables the folders are made of, as a test sets them, put back afterwards.
struct UserFolders : testing::Test {
    // NAMES, saved and had share one index. The flag is needed because an empty saved text could
    // mean either an unset variable or one set to nothing, and the tests tell these apart.
    const char* const NAMES[3] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
    std::string saved[3];
    bool had[3] = {};
    void SetUp() override
    {
        for (int i = 0; i < 3; i++)
            if (const char* value = getenv(NAMES[i])) {
                // The value is copied, as the pointer from getenv may not outlive the setenv calls
                // of the test.
                had[i] = true;
                saved[i] = value;
            }
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; i++)
            had[i] ? setenv(NAMES[i], saved[i].c_str(), 1) : unsetenv(NAMES[i]);
    }
    // nullptr unsets the variable.
    static void Set(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }
};

// An absolute XDG path wins and gets "/zephyr"; an unset, empty or relative one falls back to HOME
// with ".config" or ".local/state". When HOME is not absolute either, the folder is the empty
// string.
TEST_F(UserFolders, OneRuleForTheConfigurationAndTheState)
{
    const struct {
        const char* home;
        const char* own; // XDG_CONFIG_HOME and XDG_STATE_HOME alike
        const char* config;
        const char* state;
    } CASES[] = {
        {"/home/pilot", nullptr, "/home/pilot/.config/zephyr", "/home/pilot/.local/state/zephyr"},
        {"/home/pilot", "/xdg", "/xdg/zephyr", "/xdg/zephyr"},
        {"/home/pilot", "", "/home/pilot/.config/zephyr", "/home/pilot/.local/state/zephyr"},
        {"/home/pilot", "relative/xdg", "/home/pilot/.config/zephyr", "/home/pilot/.local/state/zephyr"},
        {"relative/home", nullptr, "", ""},
        {"relative/home", "/xdg", "/xdg/zephyr", "/xdg/zephyr"},
        {"", nullptr, "", ""},
        {nullptr, nullptr, "", ""},
        {nullptr, "relative/xdg", "", ""},
        {".", ".", "", ""},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(std::string("HOME ") + (c.home ? c.home : "unset") + ", XDG " + (c.own ? c.own : "unset"));
        Set("HOME", c.home);
        Set("XDG_CONFIG_HOME", c.own);
        Set("XDG_STATE_HOME", c.own);
        EXPECT_EQ(UserFolder(USER_CONFIG), c.config);
        EXPECT_EQ(UserFolder(USER_STATE), c.state);
        // Without a folder the path must be empty as well, not "/zephyr.conf", which would point
        // at the root of the file system.
        EXPECT_EQ(UserConfigPath("zephyr.conf"), *c.config ? std::string(c.config) + "/zephyr.conf" : "");
    }
}

// The line on standard error says what is true of each variable.
TEST_F(UserFolders, AMissingFolderIsExplainedAsItIs)
{
    // An empty variable is reported as not set, a relative one as not absolute. Only when both
    // count as unset does the sentence take the "neither ... nor" form; two relative ones are
    // still named one by one.
    const struct {
        const char* home;
        const char* state;
        const char* said;
    } CASES[] = {
        {nullptr, nullptr, "neither XDG_STATE_HOME nor HOME is set"},
        {"", "", "neither XDG_STATE_HOME nor HOME is set"},
        {"relative", nullptr, "XDG_STATE_HOME is not set and HOME is not an absolute path"},
        {nullptr, "relative", "XDG_STATE_HOME is not an absolute path and HOME is not set"},
        {"here", "there", "XDG_STATE_HOME is not an absolute path and HOME is not an absolute path"},
    };
    for (const auto& c : CASES) {
        Set("HOME", c.home);
        Set("XDG_STATE_HOME", c.state);
        EXPECT_EQ(UserFolderMissing(USER_STATE), c.said);
    }
    // XDG_STATE_HOME still holds "there" from the last row, which must not matter to the
    // configuration folder.
    Set("HOME", nullptr);
    Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(UserFolderMissing(USER_CONFIG), "neither XDG_CONFIG_HOME nor HOME is set");
}

struct CappedReads : testing::Test {
    TemporaryWorkingFolder folder;
    // Starts with a known text, so that a refused read which changes the caller's buffer is
    // noticed.
    std::string bytes = "untouched", problem;
    FileRead Read(const std::string& name, size_t cap) { return ReadCappedFile(folder.path + "/" + name, cap, &bytes, &problem); }
};

TEST_F(CappedReads, AFileUpToTheCapIsReadWhole)
{
    std::string text(1000, 'a');
    // A NUL in the middle shows that the length comes from the file: a reader that handled the
    // bytes as a C string would stop after 10 of the 1000.
    text[10] = '\0';
    folder.Write("f", text);
    EXPECT_EQ(Read("f", 1000), FILE_READ);
    EXPECT_EQ(bytes, text);
    folder.Write("empty", "");
    // The cap is inclusive even at 0, and the buffer must lose the 1000 bytes of the read before.
    EXPECT_EQ(Read("empty", 0), FILE_READ);
    EXPECT_EQ(bytes, "");
}

TEST_F(CappedReads, OneByteOverTheCapIsTooLarge)
{
    folder.Write("f", std::string(1001, 'a'));
    EXPECT_EQ(Read("f", 1000), FILE_TOO_LARGE);
    EXPECT_EQ(bytes, "untouched");
}

// A file that says it is larger than it is, or goes on for ever, is read only to the cap.
TEST_F(CappedReads, NothingBeyondTheCapIsRead)
{
    int sparse = open((folder.path + "/sparse").c_str(), O_CREAT | O_WRONLY, 0600);
    // The cast comes before the shift because 1 << 40 does not fit an int. The file is a hole, so
    // it takes up almost no disk space.
    ASSERT_EQ(ftruncate(sparse, (off_t)1 << 40), 0); // a terabyte of nothing
    close(sparse);
    EXPECT_EQ(Read("sparse", 64 * 1024), FILE_TOO_LARGE);
}

TEST_F(CappedReads, WhatIsNotARegularFileIsRefused)
{
    EXPECT_EQ(Read("none", 10), FILE_MISSING);
    mkdir((folder.path + "/folder").c_str(), 0700);
    EXPECT_EQ(Read("folder", 10), FILE_UNREADABLE);
    EXPECT_EQ(problem, "not a regular file");
    // The device never ends and has no useful size, so it has to be refused for its kind and not
    // for its length.
    EXPECT_EQ(ReadCappedFile("/dev/zero", 10, &bytes, &problem), FILE_UNREADABLE);
    EXPECT_EQ(problem, "not a regular file");
    EXPECT_EQ(bytes, "untouched");
}

// A FIFO with no writer holds a plain open() for ever. If the read still
// waits after the grace time, a writer is let in so that the test ends.
TEST_F(CappedReads, AFifoIsRefusedWithoutWaiting)
{
    std::string path = folder.path + "/fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The read runs on a thread of its own so that the wait can be timed. With the deferred policy
    // it would start only in get(), and wait_for would never report a timeout.
    std::future<FileRead> read = std::async(std::launch::async, [&] { return Read("fifo", 10); });
    bool waited = read.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
    // O_NONBLOCK keeps this open from waiting in its turn: with no reader there it fails at once.
    // Closing the writer gives a waiting reader the end of the file, so get() can return.
    if (waited)
        close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
    EXPECT_EQ(read.get(), FILE_UNREADABLE);
    EXPECT_FALSE(waited) << "reading a FIFO waited for a writer";
    EXPECT_EQ(problem, "not a regular file");
}

TEST(SettingLines, KeysAndValuesWithoutTheirBlanks)
{
    std::vector<SettingLine> lines;
    std::string problem;
    ASSERT_TRUE(ReadSettingLines("# note\n\n  a =  1 \r\n; other\n[section]\nb=c=d\nlast", 80, "#;", &lines, &problem));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_TRUE(lines[0].hasEquals);
    EXPECT_EQ(lines[0].key, "a");
    EXPECT_EQ(lines[0].value, "1");
    EXPECT_EQ(lines[1].number, 5);
    EXPECT_EQ(lines[1].text, "[section]");
    EXPECT_FALSE(lines[1].hasEquals);
    // Only the first equals sign splits, so a value may hold more of them.
    EXPECT_EQ(lines[2].key, "b");
    EXPECT_EQ(lines[2].value, "c=d");
    EXPECT_EQ(lines[3].number, 7);
    EXPECT_EQ(lines[3].text, "last");

    // The caller chooses the comment signs: without ";" in the set the line is an entry. The count
    // of 1 also shows that the four entries from before are cleared, not added to.
    ASSERT_TRUE(ReadSettingLines("; not a comment here\n", 80, "#", &lines, &problem));
    EXPECT_EQ(lines.size(), 1u);
}

TEST(SettingLines, AByteOrderMarkAtTheStartIsPassedOver)
{
    std::vector<SettingLine> lines;
    std::string problem;
    // A hex escape runs on as long as hex digits follow. It ends here because "t" is none; a key
    // that began with a to f would be drawn into the last byte.
    ASSERT_TRUE(ReadSettingLines("\xEF\xBB\xBFtrainer = on\n", 80, "#", &lines, &problem));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].key, "trainer");
    // The mark has to go before the comment check, or the first line would not begin with "#" and
    // would count as an entry.
    ASSERT_TRUE(ReadSettingLines("\xEF\xBB\xBF# comment\nx = 1\n", 80, "#", &lines, &problem));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].number, 2);
    // Only at the start: elsewhere it is part of the line.
    ASSERT_TRUE(ReadSettingLines("x = 1\n\xEF\xBB\xBFy = 2\n", 80, "#", &lines, &problem));
    EXPECT_EQ(lines[1].key, "\xEF\xBB\xBFy");
}

TEST(SettingLines, ALongLineOrANulByteIsDamage)
{
    // The limit in the loop is 10 bytes, so 11 are too many. Texts with a NUL are given their
    // length, as the plain constructor would stop at that byte. A NUL is damage even inside a
    // comment.
    const struct {
        std::string text;
        const char* problem;
    } CASES[] = {
        {"a = 1\n" + std::string(11, 'x') + "\n", "line 2: too long"},
        {std::string(11, 'x'), "line 1: too long"},
        {std::string("a = on\0\n", 8), "line 1: a NUL byte, which no text file holds"},
        {std::string("# fine\n\0", 8), "line 2: a NUL byte, which no text file holds"},
        {std::string("#\0\n", 3), "line 1: a NUL byte, which no text file holds"},
    };
    for (const auto& c : CASES) {
        std::vector<SettingLine> lines;
        std::string problem;
        EXPECT_FALSE(ReadSettingLines(c.text, 10, "#", &lines, &problem));
        EXPECT_EQ(problem, c.problem);
    }
    std::vector<SettingLine> lines;
    std::string problem;
    // The carriage return counts towards the length and the newline does not: 10 characters and
    // "\r" make 11 and fail, 10 and "\n" pass.
    EXPECT_FALSE(ReadSettingLines(std::string(10, 'x') + "\r", 10, "#", &lines, &problem));
    EXPECT_TRUE(ReadSettingLines(std::string(10, 'x') + "\n", 10, "#", &lines, &problem));
}

struct WholeFiles : testing::Test {
    TemporaryWorkingFolder folder;
    std::string Path(const std::string& name) const { return folder.path + "/" + name; }
    // A file that cannot be opened gives an empty text, the same as an empty file.
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the folder but . and .., sorted, each followed by a blank.
    std::string Entries(const std::string& name = "") const
    {
        std::vector<std::string> names;
        if (DIR* listing = opendir(Path(name).c_str())) {
            while (dirent* entry = readdir(listing))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(listing);
        }
        // readdir promises no order, so the names are sorted to make the expected text a fixed
        // one.
        std::sort(names.begin(), names.end());
        std::string all;
        for (const std::string& n : names)
            all += n + " ";
        return all;
    }
    bool Save(const std::string& name, const std::string& text, SaveRule rule, std::string* saved = nullptr)
    {
        return SaveWholeFile(Path(name), text.data(), text.size(), rule, saved);
    }
};

TEST_F(WholeFiles, ReplacingLeavesTheNewTextAndNothingBeside)
{
    ASSERT_TRUE(Save("deep/er/file.txt", "old", REPLACE_FILE));
    ASSERT_TRUE(Save("deep/er/file.txt", "new", REPLACE_FILE));
    EXPECT_EQ(Contents(Path("deep/er/file.txt")), "new");
    EXPECT_EQ(Entries("deep/er"), "file.txt ");
    struct stat status;
    ASSERT_EQ(stat(Path("deep").c_str(), &status), 0);
    // The missing parent folders are made for the owner alone. The mask drops the file type, which
    // st_mode holds as well.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// The number goes before the extension and starts at 2. The path really used comes back through
// saved, which is how a caller learns of the change.
TEST_F(WholeFiles, ANewFileNeverReplacesOneThere)
{
    std::string saved;
    ASSERT_TRUE(Save("a.zflight", "one", NEW_FILE, &saved));
    EXPECT_EQ(saved, Path("a.zflight"));
    ASSERT_TRUE(Save("a.zflight", "two", NEW_FILE, &saved));
    EXPECT_EQ(saved, Path("a-2.zflight"));
    ASSERT_TRUE(Save("a.zflight", "three", NEW_FILE, &saved));
    EXPECT_EQ(saved, Path("a-3.zflight"));
    EXPECT_EQ(Contents(Path("a.zflight")), "one");
    EXPECT_EQ(Contents(Path("a-2.zflight")), "two");
    EXPECT_EQ(Contents(Path("a-3.zflight")), "three");
    // A folder, a FIFO or a dangling link of that name is taken too, and untouched.
    mkdir(Path("d.x").c_str(), 0700);
    mkfifo(Path("f.x").c_str(), 0600);
    // A check that follows links would find nothing here and call the name free, though the link
    // holds it.
    ASSERT_EQ(symlink("nowhere", Path("l.x").c_str()), 0);
    for (const char* name : {"d", "f", "l"}) {
        ASSERT_TRUE(Save(std::string(name) + ".x", name, NEW_FILE, &saved));
        EXPECT_EQ(saved, Path(std::string(name) + "-2.x"));
    }
    // In byte order "-" comes before ".", so "a-2.zflight" stands ahead of "a.zflight".
    EXPECT_EQ(Entries(), "a-2.zflight a-3.zflight a.zflight d-2.x d.x f-2.x f.x l-2.x l.x ");
}

// A disk that fills in the middle (here the file size limit, which fails
// the write the same way): false, the old file as it was, no temporary left.
TEST_F(WholeFiles, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    ASSERT_TRUE(Save("file.txt", "old", REPLACE_FILE));
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    small.rlim_cur = 100;
    // By default SIGXFSZ ends the process. When it is ignored, the write past 100 bytes fails with
    // EFBIG instead.
    void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool replaced = Save("file.txt", std::string(1000, 'n'), REPLACE_FILE);
    // Taken at once, as the calls that follow may change errno.
    int error = errno;
    bool added = Save("other.txt", std::string(1000, 'n'), NEW_FILE);
    // Limit and handler are put back before the checks, so that a report written to a file is not
    // cut off by the limit.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, handler);
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(added);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(Contents(Path("file.txt")), "old");
    EXPECT_EQ(Entries(), "file.txt ");
}

TEST_F(WholeFiles, AFolderThatCannotBeMadeIsAFailure)
{
    folder.Write("plain", "a file where a folder should be");
    EXPECT_FALSE(Save("plain/file.txt", "x", REPLACE_FILE));
    EXPECT_EQ(errno, ENOTDIR);
    // The name exists in both this case and the repeated call below, but only a folder counts as
    // success; a plain file in its place is a failure.
    EXPECT_FALSE(MakePrivateFolders(Path("plain")));
    EXPECT_TRUE(MakePrivateFolders(Path("made/here")));
    EXPECT_TRUE(MakePrivateFolders(Path("made/here")));
}

} // namespace
