// A running smisd.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/wire/support/Process.h"

namespace wire {

// Serves the state directory on a free port of 127.0.0.1, without authentication unless the options
// say otherwise. Throws when it does not start.
class Smisd {
public:
    explicit Smisd(const std::filesystem::path& state,
                   const std::vector<std::string>& options = {"--no-auth"});

    unsigned short port() const { return _port; }
    // "http://demo:secret@127.0.0.1:12345/root/snia:" and the class
    std::string url(const std::string& className, const std::string& credentials = "") const;

    Process& process() { return _process; }
    // Asks it to stop with SIGTERM and waits for it.
    Result stop();

private:
    Process _process;
    unsigned short _port = 0;
};

// Writes the users file of smisd and returns its name.
struct Login {
    std::string user;
    std::string role;
    std::string password;
};
std::string makeUsersFile(const std::filesystem::path& file, const std::vector<Login>& logins);

// The command line of a smisd on a free port.
std::vector<std::string> smisdCommand(const std::filesystem::path& state,
                                      const std::vector<std::string>& options);

} // namespace wire
