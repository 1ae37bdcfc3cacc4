// Where a thread waits, as Linux's /proc tells it: whether it sleeps in a given system
// call, so that a test can act exactly while a call it started is blocked there (send
// the signal, let the writer come). Elsewhere nothing is known, and each answer says so.
#pragma once

#include <functional>
#include <optional>

namespace qorvri::test {

// The numbers of the system calls a test waits for; -1 where they are not known.
extern const long kOpenCall;  // the call fopen makes
extern const long kReadCall;

// The calling thread's id as the system knows it; 0 where it is not known.
long ThisThread();

// Whether thread (of process, 0 for this one) sleeps, interruptibly, in system call
// call; nullopt when the system does not say (no /proc, no right to read it there).
std::optional<bool> SleepsIn(long process, long thread, long call);

// Polls until SleepsIn(process, thread, call) holds (true), stop() holds or 30 s have
// passed (false); nullopt when the system does not say.
std::optional<bool> WaitUntilSleepingIn(long process, long thread, long call,
                                        const std::function<bool()>& stop);

}  // namespace qorvri::test
