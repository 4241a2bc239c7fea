// Ctrl-C, SIGTERM or SIGHUP during a run: the first asks the run to stop (the program then cleans up and ends
// with 130), a second ends the program at once.
#pragma once

class InterruptWatch {
public:
    // Catches SIGINT, SIGTERM and SIGHUP from now on.
    InterruptWatch();
    // Gives the three signals back to their default.
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Whether one of them came since the watch began. Any thread.
    static bool interrupted();
};
