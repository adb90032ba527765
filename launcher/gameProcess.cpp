#include "launcher/launcher.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // a closed terminal: the game plays on, the launcher still watches
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// In the child: the pipes become its standard output and error, then the game
// replaces it. Only a failure returns, after saying why on the error pipe.
[[noreturn]] void startGame(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& workingFolder, int outPipe, int errPipe) {
    dup2(outPipe, STDOUT_FILENO);
    dup2(errPipe, STDERR_FILENO);
    // The launcher ignores SIGPIPE; the game gets the default back.
    std::signal(SIGPIPE, SIG_DFL);
    if (chdir(workingFolder.c_str()) != 0) {
        dprintf(STDERR_FILENO, "Cannot enter %s: %s\n", workingFolder.c_str(),
                std::strerror(errno));
        _exit(127);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    dprintf(STDERR_FILENO, "Cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    _exit(127);
}

} // namespace

int runGame(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& workingFolder, GameOutput& output, int outFd, int errFd,
            std::string& error) {
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        error = std::string("Cannot make a pipe: ") + std::strerror(errno) + ".";
        return -1;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        error = std::string("Cannot make a pipe: ") + std::strerror(errno) + ".";
        close(outPipe[0]);
        close(outPipe[1]);
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        startGame(program, arguments, workingFolder, outPipe[1], errPipe[1]);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    if (child < 0) {
        error = std::string("Cannot start the game: ") + std::strerror(errno) + ".";
        close(outPipe[0]);
        close(errPipe[0]);
        return -1;
    }

    // Both streams are read as they come, so neither fills its pipe and stalls
    // the game while the launcher waits on the other.
    pollfd streams[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        if (poll(streams, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (pollfd& stream : streams) {
            if (stream.fd < 0 || stream.revents == 0) {
                continue;
            }
            char bytes[4096];
            const ssize_t count = read(stream.fd, bytes, sizeof bytes);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                close(stream.fd);
                stream.fd = -1; // poll skips it from now on
                continue;
            }
            const std::size_t size = static_cast<std::size_t>(count);
            if (&stream == &streams[0]) {
                writeAll(outFd, bytes, size);
                takeOutput(output, bytes, size);
            } else {
                writeAll(errFd, bytes, size);
                takeErrorOutput(output, bytes, size);
            }
        }
    }
    for (const pollfd& stream : streams) {
        if (stream.fd >= 0) {
            close(stream.fd);
        }
    }
    finishOutput(output);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("Cannot wait for the game: ") + std::strerror(errno) + ".";
            return -1;
        }
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
