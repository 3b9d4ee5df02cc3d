// Lines the pilot types, read while the sticks are watched: the tools sample
// the joystick between looks at the terminal, and a stop signal ends the wait.
#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "app/joystick_tools_local.h"
#include "platform/joystick_reading.h"
#include "platform/platform.h"

static const int SAMPLE_PERIOD = 10; // ms between looks at the sticks
// An answer is a word at most; input that gives no line end within this many
// bytes (a stream of zeros) counts as input that has ended.
static const size_t MAX_ANSWER = 256;

// The first whole line of what is pending, without its end and outer blanks.
static bool TakeLine(LineInput& input)
{
    size_t newline = input.pending.find('\n');
    if (newline == std::string::npos)
        return false;
    std::string line = input.pending.substr(0, newline);
    input.pending.erase(0, newline + 1);
    size_t first = line.find_first_not_of(" \t\r");
    size_t last = line.find_last_not_of(" \t\r");
    input.line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    return true;
}

// Waits a sample period for input, and reads what came.
static void ReadWhatCame(LineInput& input)
{
    // A stop signal wakes the wait; the descriptor is none (-1) where no handler is in place.
    pollfd ready[2] = {{input.fd, POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
    const short INPUT_EVENTS = POLLIN | POLLHUP | POLLERR | POLLNVAL; // each ends in a read that returns
    if (poll(ready, 2, SAMPLE_PERIOD) <= 0 || !(ready[0].revents & INPUT_EVENTS))
        return;
    char buffer[256];
    ssize_t count = read(input.fd, buffer, sizeof buffer);
    if (count <= 0) {
        input.ended = true;
        if (!input.pending.empty())
            input.pending += '\n'; // a last line without its end still counts
    } else if (input.pending.size() + (size_t)count > MAX_ANSWER &&
               std::memchr(buffer, '\n', (size_t)count) == nullptr) {
        input.ended = true;
        input.pending.clear();
    } else
        input.pending.append(buffer, (size_t)count);
}

bool ReadLine(LineInput& input, const std::function<void()>& sample, uint32_t until)
{
    while (!StopRequested()) {
        sample();
        if (TakeLine(input))
            return true;
        if (until && (int32_t)(ReadMilliseconds() - until) >= 0)
            return false;
        if (!input.ended)
            ReadWhatCame(input);
        else if (until)
            poll(nullptr, 0, SAMPLE_PERIOD);
        else
            return false;
    }
    return false;
}

bool ReadAnswer(LineInput& input)
{
    return ReadLine(input, [] {});
}

int StopWithNothingSaved(FILE* out, const char* before)
{
    fprintf(out, "%sStopped; nothing saved.\n", before);
    return StopRequested() ? EXIT_CODE_ON_STOP : 1;
}
