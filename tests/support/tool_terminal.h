// A terminal tool run on its own thread, driven as a pilot would drive it:
// typed lines through a pipe, the screen read back from another.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"

inline const int SCREEN_WAIT = 2000; // ms for the tool to show something

struct Terminal {
    int keyboard[2];
    int screen[2];
    FILE* screenOut = nullptr;
    std::string seen;
    size_t readFrom = 0; // WaitFor looks only at what came after its last find
    std::future<int> exitCode;

    explicit Terminal(std::function<int(int, FILE*)> tool)
    {
        EXPECT_EQ(pipe(keyboard), 0);
        EXPECT_EQ(pipe(screen), 0);
        screenOut = fdopen(screen[1], "w");
        exitCode = std::async(std::launch::async, [this, tool] {
            int code = tool(keyboard[0], screenOut);
            fclose(screenOut);
            return code;
        });
    }
    ~Terminal()
    {
        EndTyping();
        if (exitCode.valid())
            exitCode.wait();
        close(keyboard[0]);
        close(screen[0]);
    }

    void Type(const std::string& text) { EXPECT_EQ(write(keyboard[1], text.data(), text.size()), (ssize_t)text.size()); }
    void EndTyping()
    {
        if (keyboard[1] >= 0)
            close(keyboard[1]);
        keyboard[1] = -1;
    }

    // True once the screen shows `text` after the last thing waited for.
    bool WaitFor(const std::string& text)
    {
        uint32_t start = ReadMilliseconds();
        for (;;) {
            size_t found = seen.find(text, readFrom);
            if (found != std::string::npos) {
                readFrom = found + text.size();
                return true;
            }
            if ((int)(ReadMilliseconds() - start) > SCREEN_WAIT)
                return false;
            pollfd ready = {screen[0], POLLIN, 0};
            if (poll(&ready, 1, 10) <= 0)
                continue;
            char buffer[512];
            ssize_t count = read(screen[0], buffer, sizeof buffer);
            if (count <= 0)
                return false;
            seen.append(buffer, (size_t)count);
        }
    }
    // The tool's exit code once it has ended by itself; -1 if it has not within the wait.
    int Finish()
    {
        if (exitCode.wait_for(std::chrono::milliseconds(SCREEN_WAIT)) != std::future_status::ready)
            return -1;
        return exitCode.get();
    }
};

