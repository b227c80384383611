// A sound server that never answers: listens on a Unix socket, accepts every connection and
// then neither reads nor writes, until it is killed. A PulseAudio client pointed at it
// (PULSE_SERVER=unix:PATH) waits for an answer as it would on a server that hangs.
// Usage: silentsoundserver PATH
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: silentsoundserver PATH\n");
        return 2;
    }
    const std::string path = argv[1];
    // Bound under another name and renamed once it listens, so that the socket never exists
    // at PATH without taking connections.
    const std::string building = path + ".new";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (building.size() >= sizeof address.sun_path) {
        std::fprintf(stderr, "silentsoundserver: path too long\n");
        return 2;
    }
    std::memcpy(address.sun_path, building.c_str(), building.size() + 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::unlink(building.c_str());
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0 || ::rename(building.c_str(), path.c_str()) != 0) {
        std::perror("silentsoundserver");
        return 1;
    }
    std::vector<int> held; // kept open: a closed connection would answer the client
    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection >= 0)
            held.push_back(connection);
    }
}
