// Opening data files: what counts as one, that nothing waits, and the
// letter-case fallback for names made on other systems.
#include "platform/platform.h"

#include "working_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Everything the file holds, or "(none)" when it did not open.
std::string ContentsOf(FILE* file)
{
    if (!file)
        return "(none)";
    std::string contents;
    for (int c; (c = std::fgetc(file)) != EOF;)
        contents += (char)c;
    std::fclose(file);
    return contents;
}

void MakeSocket(const std::string& path)
{
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(0, bind(listener, (sockaddr*)&address, sizeof address));
    close(listener);
}

// The names of the working directory in the order readdir gives them.
std::vector<std::string> DirectoryOrder()
{
    std::vector<std::string> names;
    DIR* directory = opendir(".");
    while (struct dirent* entry = readdir(directory))
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    closedir(directory);
    return names;
}

// Names that differ from "top.bmp" only in letter case; none is exact.
const char* const OTHER_CASES[] = {"TOP.BMP", "Top.Bmp", "tOP.bMP", "top.BMP", "ToP.bmP"};

// FIFOs of every other case, then the one that comes last in directory order
// made a regular file: the first entry found is never it.
void MakeRegularFileLastAmongFifos(const TemporaryWorkingFolder& folder)
{
    for (const char* name : OTHER_CASES)
        ASSERT_EQ(0, mkfifo(name, 0644));
    std::string last = DirectoryOrder().back();
    ASSERT_EQ(0, unlink(last.c_str()));
    folder.Write(last, "regular");
}

// Regular files of every other case, the first in byte order of the names
// holding "first"; files are taken away until the first entry of the
// directory is another, so that directory order alone would choose wrongly.
void MakeFirstInByteOrderNotFirstFound(const TemporaryWorkingFolder& folder)
{
    std::vector<std::string> names(std::begin(OTHER_CASES), std::end(OTHER_CASES));
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        folder.Write(name, name == names.front() ? "first" : "later");
    while (DirectoryOrder().front() == names.front()) {
        ASSERT_GT(names.size(), 2u);
        ASSERT_EQ(0, unlink(names.front().c_str()));
        names.erase(names.begin());
        folder.Write(names.front(), "first");
    }
}

struct DataFileCase {
    const char* name;
    std::function<void(const TemporaryWorkingFolder&)> make; // lays out the folder
    const char* asked;                                        // the name the program opens
    const char* contents;                                     // what it reads, "(none)" when nothing opens
};

void PrintTo(const DataFileCase& c, std::ostream* out) { *out << c.name; }

class DataFileKinds : public testing::TestWithParam<DataFileCase> {};

const DataFileCase DATA_FILE_CASES[] = {
    {"RegularFile", [](const TemporaryWorkingFolder& f) { f.Write("Zephyr.ini", "free"); }, "Zephyr.ini", "free"},
    {"LinkToARegularFile",
     [](const TemporaryWorkingFolder& f) {
         f.Write("real.ini", "linked");
         ASSERT_EQ(0, symlink("real.ini", "Zephyr.ini"));
     },
     "Zephyr.ini", "linked"},
    {"Directory", [](const TemporaryWorkingFolder&) { ASSERT_EQ(0, mkdir("Zephyr.ini", 0755)); }, "Zephyr.ini",
     "(none)"},
    {"LinkToADevice", [](const TemporaryWorkingFolder&) { ASSERT_EQ(0, symlink("/dev/null", "Terrain.raw")); },
     "Terrain.raw", "(none)"},
    {"Socket", [](const TemporaryWorkingFolder&) { MakeSocket("Top.bmp"); }, "Top.bmp", "(none)"},
    {"DanglingLink", [](const TemporaryWorkingFolder&) { ASSERT_EQ(0, symlink("gone.bmp", "Top.bmp")); },
     "Top.bmp", "(none)"},
    {"Missing", [](const TemporaryWorkingFolder& f) { f.Write("Other.bmp", "other"); }, "Top.bmp", "(none)"},
    {"OtherLetterCase", [](const TemporaryWorkingFolder& f) { f.Write("ACFRONT.BMP", "upper"); }, "acfront.bmp",
     "upper"},
    {"ExactNameBeforeOtherCase",
     [](const TemporaryWorkingFolder& f) {
         f.Write("TOP.BMP", "upper");
         f.Write("Top.bmp", "exact");
     },
     "Top.bmp", "exact"},
    {"OtherCaseRegularFileAmongFifos", MakeRegularFileLastAmongFifos, "top.bmp", "regular"},
    {"SeveralOtherCasesInByteOrder", MakeFirstInByteOrderNotFirstFound, "top.bmp", "first"},
    {"OtherCaseDirectory", [](const TemporaryWorkingFolder&) { ASSERT_EQ(0, mkdir("TERRAIN.RAW", 0755)); },
     "Terrain.raw", "(none)"},
    {"NoCaseFallbackOutsideTheFolder", [](const TemporaryWorkingFolder& f) { f.Write("DATA", "x"); }, "./data",
     "(none)"},
};

TEST_P(DataFileKinds, OnlyRegularFilesOpen)
{
    TemporaryWorkingFolder folder;
    GetParam().make(folder);
    EXPECT_EQ(GetParam().contents, ContentsOf(OpenDataFile(GetParam().asked, "rb")));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DataFileKinds, testing::ValuesIn(DATA_FILE_CASES),
                         [](const testing::TestParamInfo<DataFileCase>& info) { return info.param.name; });

// A FIFO with no writer would hold a plain open() forever. If the open is
// still waiting after the grace time, a writer is let in so the test ends.
TEST(DataFile, FifoIsRefusedWithoutWaiting)
{
    TemporaryWorkingFolder folder;
    ASSERT_EQ(0, mkfifo("Terrain.raw", 0644));
    std::future<FILE*> opened = std::async(std::launch::async, [] { return OpenDataFile("Terrain.raw", "rb"); });
    bool waited = opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
    if (waited)
        close(open("Terrain.raw", O_WRONLY | O_NONBLOCK));
    FILE* file = opened.get();
    EXPECT_FALSE(waited) << "opening a FIFO waited for a writer";
    EXPECT_EQ("(none)", ContentsOf(file));
}

TEST(DataFile, OpenedFileReadsNormallyAfterTheCheck)
{
    TemporaryWorkingFolder folder;
    folder.Write("Zephyr.ini", std::string(100000, 'z'));
    FILE* file = OpenDataFile("Zephyr.ini", "rt");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(0, fcntl(fileno(file), F_GETFL) & O_NONBLOCK) << "the file was left non-blocking";
    EXPECT_EQ(std::string(100000, 'z'), ContentsOf(file));
}

} // namespace
