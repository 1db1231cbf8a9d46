#include "engine/core/QuitSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t g_received = 0;
// /dev/null, put over standard input by the handler; -1 when standard input is left alone.
volatile std::sig_atomic_t g_nullInput = -1;
bool g_installed = false;
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};

void CallPrevious(const struct sigaction& previous, int signal, siginfo_t* info, void* context) {
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
               previous.sa_handler != nullptr) {
        previous.sa_handler(signal);
    }
}

void OnQuitSignal(int signal, siginfo_t* info, void* context) {
    g_received = 1;
    // dup2 is safe in a handler and replaces descriptor 0 in one step: no other file can take
    // its number in between.
    if (g_nullInput >= 0) ::dup2(g_nullInput, STDIN_FILENO);
    CallPrevious(signal == SIGTERM ? g_previousTerm : g_previousInt, signal, info, context);
}

}  // namespace

void QuitSignal::Install() {
    if (g_installed) return;
    g_installed = true;
    g_received = 0;
    struct sigaction action {};
    action.sa_sigaction = OnQuitSignal;
    action.sa_flags = SA_SIGINFO;  // no SA_RESTART: a blocking read returns at the signal
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
}

void QuitSignal::EndStandardInputOnSignal() {
    if (g_nullInput >= 0) return;
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    g_nullInput = fd;
    // A signal that came before the handler knew of /dev/null ends the input now.
    if (g_received) ::dup2(fd, STDIN_FILENO);
}

void QuitSignal::Uninstall() {
    if (!g_installed) return;
    g_installed = false;
    if (g_nullInput >= 0) {
        ::close(g_nullInput);
        g_nullInput = -1;
    }
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    g_received = 0;
}

bool QuitSignal::Received() { return g_received != 0; }

void QuitSignal::Clear() { g_received = 0; }

}  // namespace engine
