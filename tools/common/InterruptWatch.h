// Ctrl-C during a run: the first asks the run to stop (the program then cleans up and ends with 130), a
// second ends the program at once.
#pragma once

class InterruptWatch {
public:
    // Catches SIGINT from now on.
    InterruptWatch();
    // Gives SIGINT back to its default.
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Whether Ctrl-C came since the watch began. Any thread.
    static bool interrupted();
};
