#pragma once
// SIGTERM and SIGINT as a request to quit: the handler only notes the signal, and the frame
// loop ends the run at its next frame, so the store is flushed and the process exits 0 as after
// a closed window. Installed by the app only; a test program keeps the default handling.

namespace engine {

class QuitSignal {
public:
    // Installs the handlers for SIGTERM and SIGINT. A handler that was there before (SDL's, which
    // turns the signal into a quit event and so wakes a window waiting for events) is still
    // called after the note is taken. System calls are not restarted after the signal, so a
    // read of the script from standard input ends too.
    static void Install();
    // Also makes standard input read as ended from the signal on, so a loop that reads commands
    // from it stops even when the signal came just before it began to wait for a line.
    static void EndStandardInputOnSignal();
    // Puts back the handlers that were there before Install and forgets a received signal.
    static void Uninstall();
    // Whether a quit signal arrived since Install (or Clear).
    static bool Received();
    static void Clear();
};

}  // namespace engine
