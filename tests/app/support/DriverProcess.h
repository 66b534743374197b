#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace brickyard::test {

// The real binary's headless driver in a child process, spoken to one line at a time, so
// that a test can change the data directory between two commands (delete it, lock the
// store) as another program would.
class DriverProcess {
public:
    // `arguments` follow the binary; with `asNobody` a root test runs the child as user
    // "nobody", for whom file modes hold.
    DriverProcess(const std::vector<std::string>& arguments, bool asNobody);
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one command and gives its answer; none when the process ended or gave no
    // answer within a minute.
    std::optional<Json> Send(const Json& command);
    // Closes the input and gives the exit code (-1 for a death by signal or a timeout).
    int Finish();

    static constexpr uid_t kNobody = 65534;

private:
    std::optional<std::string> ReadLine();

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
    std::optional<int> code_;
};

}  // namespace brickyard::test
