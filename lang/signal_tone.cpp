/*
 * Plays the tone through a spawned shell that starts speaker-test in the background, kills it
 * after a short sleep and is then waited for.
 */
#include "signal_tone.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace lang {

bool PlaySignalTone() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char shell[] = "/bin/bash";
    char option[] = "-c";
    char command[] = "( speaker-test -t sine -f 440 )& pid=$! ; sleep 0.08s ; kill -9 $pid";
    char* argv[] = {shell, option, command, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, shell, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, and pid is meaningful only when that is 0.
    if (spawned != 0) return false;
    int status = 0;
    // Waiting also reaps the child, so no zombie stays behind; a signal that interrupts the wait
    // just repeats it. The exit status is not examined.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

} // namespace lang
