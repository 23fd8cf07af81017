// Starts the program under test the ways a shell, a script or a daemon would:
// as the foreground or a background job of a terminal session, or with no
// controlling terminal at all, with its standard descriptors set up per case.
#ifndef VORNEL_TESTS_SESSION_H
#define VORNEL_TESTS_SESSION_H

#include <string>
#include <vector>

enum class Job {
    foreground,         // session leader with the terminal as controlling tty
    background_tostop,  // a background process group, "stty tostop" set
    no_controlling_tty, // setsid() and never a controlling terminal
    hung_up,            // the terminal hung up before the start; SIGHUP ignored
};

enum class Descriptor { terminal, file, closed, dev_null };

struct Launch {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> env;
    Job job = Job::foreground;
    Descriptor stdio[3] = {Descriptor::terminal, Descriptor::terminal, Descriptor::terminal};
    int copies = 1;              // started together in the job, released at once
    void (*inherit)() = nullptr; // sets up what the program inherits: runs just before execve
};

struct Outcome {
    bool ended = false;   // within the time limit
    bool stopped = false; // by job control
    int exit_status = -1; // -1 unless it exited normally; of copies, the first not 0
    std::string files[3]; // contents of descriptors set to Descriptor::file
};

class Terminal;

// Runs one start of the program on the terminal's slave side and waits for
// its end, at most timeout_ms.
Outcome run(const Launch& launch, Terminal& terminal, int timeout_ms);

#endif
