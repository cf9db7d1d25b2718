// ad_config_server: serves ad-configuration documents from a folder to a development build of
// the game (see AdConfigServer.h for the folder layout).
//   ad_config_server --folder DIR [--host 127.0.0.1] [--port 8080] [--delay-ms N]
// Point the game at it with "linkBase": "http://127.0.0.1:8080/" in an ad settings file (see the
// README); the game speaks plain http to loopback addresses only, so this is for one machine.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/adserver/AdConfigServer.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: ad_config_server --folder DIR [--host 127.0.0.1] [--port 8080] "
                 "[--delay-ms N]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string host = "127.0.0.1";
    int port = 8080;
    long delayMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const char* value = argv[++i];
        if (flag == "--folder")
            folder = value;
        else if (flag == "--host")
            host = value;
        else if (flag == "--port")
            port = std::atoi(value);
        else if (flag == "--delay-ms")
            delayMs = std::atol(value);
        else {
            Usage();
            return 2;
        }
    }
    if (folder.empty() || port <= 0 || port > 65535 || delayMs < 0) {
        Usage();
        return 2;
    }

    tools::AdConfigServer server(folder);
    server.SetFetchDelay(std::chrono::milliseconds(delayMs));
    std::printf("Serving ad configuration from %s on http://%s:%d/\n", folder.c_str(), host.c_str(),
                port);
    std::fflush(stdout);
    if (!server.Listen(host, port)) {
        std::fprintf(stderr, "ad_config_server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    return 0;
}
