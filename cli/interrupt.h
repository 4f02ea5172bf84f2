#pragma once

namespace qv {

// SIGINT and SIGTERM end the client's command early: a device command stops waiting, its link is
// stopped as at any other end (within about two seconds), a file being written is finished
// first, and the client exits with 128 + the signal's number (130, 143). A second signal ends
// the client at once.

// Blocks the two signals in every thread and has one thread of its own take them. Called by main
// before any other thread starts.
void CatchInterrupts();

// 0, or the first signal that asked the client to end.
int InterruptSignal();
// The exit status for it: 128 + the signal.
int InterruptedStatus();

// What a caught signal does; tests call it to play one, and ClearInterrupt afterwards.
void NoteInterrupt(int signal);
void ClearInterrupt();

}  // namespace qv
