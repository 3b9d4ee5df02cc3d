// An X display that refuses chosen connections, closing them at once as a
// busy X server now and then refuses one; every other is relayed to the real
// display. A number refuses that connection (1 the first); a word refuses the
// first connection from a process with that word in its command line. Prints
// the display number it took, then writes one line per connection to LOG
// ("refused 1", "relayed 2").
//   x_refusing_proxy TARGET_DISPLAY_NUMBER REFUSED[,REFUSED...] LOG
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

static const int FIRST_NUMBER = 150; // display numbers tried for our own socket
static const int LAST_NUMBER = 199;

static sockaddr_un DisplaySocket(int number)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", number);
    return address;
}

static char s_socketPath[108]; // removed again when the proxy is ended

static void RemoveSocketAndEnd(int)
{
    unlink(s_socketPath);
    _exit(0);
}

// Copies bytes both ways until either side closes.
static void Relay(int client, int server)
{
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    while (poll(ends, 2, -1) > 0) {
        for (int side = 0; side < 2; side++) {
            if (!(ends[side].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t got = read(ends[side].fd, buffer, sizeof buffer);
            if (got <= 0)
                return;
            for (ssize_t sent = 0; sent < got;) {
                ssize_t put = write(ends[1 - side].fd, buffer + sent, (size_t)(got - sent));
                if (put <= 0)
                    return;
                sent += put;
            }
        }
    }
}

// The command line of the process at the other end, its words joined by blanks.
static std::string PeerCommandLine(int client)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return "";
    std::string path = "/proc/" + std::to_string(peer.pid) + "/cmdline", line;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return "";
    for (int c; (c = fgetc(file)) != EOF;)
        line += c ? (char)c : ' ';
    fclose(file);
    return line;
}

// Whether connection COUNT is one to refuse; a word is used up by its refusal.
static bool Refuses(std::set<std::string>& refused, int count, int client)
{
    if (refused.erase(std::to_string(count)))
        return true;
    std::string command = PeerCommandLine(client);
    for (const std::string& word : refused)
        if (!isdigit((unsigned char)word[0]) && command.find(word) != std::string::npos) {
            refused.erase(word);
            return true;
        }
    return false;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: x_refusing_proxy TARGET_DISPLAY_NUMBER REFUSED[,REFUSED...] LOG\n");
        return 2;
    }
    int target = atoi(argv[1]);
    std::set<std::string> refused;
    for (char* item = strtok(argv[2], ","); item; item = strtok(nullptr, ","))
        refused.insert(item);
    FILE* log = fopen(argv[3], "a");
    if (!log)
        return 1;
    setvbuf(log, nullptr, _IOLBF, 0);
    signal(SIGCHLD, SIG_IGN);
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    int number = FIRST_NUMBER;
    for (; number <= LAST_NUMBER; number++) {
        sockaddr_un address = DisplaySocket(number);
        if (bind(listener, (sockaddr*)&address, sizeof address) == 0)
            break;
    }
    if (number > LAST_NUMBER || listen(listener, 16) != 0) {
        fprintf(stderr, "x_refusing_proxy: no free display number\n");
        return 1;
    }
    snprintf(s_socketPath, sizeof s_socketPath, "%s", DisplaySocket(number).sun_path);
    signal(SIGTERM, RemoveSocketAndEnd);
    signal(SIGINT, RemoveSocketAndEnd);
    printf("%d\n", number);
    fflush(stdout);
    for (int count = 1;; count++) {
        int client = accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        if (Refuses(refused, count, client)) {
            fprintf(log, "refused %d\n", count);
            close(client);
            continue;
        }
        fprintf(log, "relayed %d\n", count);
        if (fork() == 0) {
            signal(SIGTERM, SIG_DFL);
            close(listener);
            int server = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = DisplaySocket(target);
            if (connect(server, (sockaddr*)&address, sizeof address) == 0)
                Relay(client, server);
            _exit(0);
        }
        close(client);
    }
}
