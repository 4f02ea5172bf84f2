#pragma once

namespace qv {

// SIGINT and SIGTERM as a request to end, for a program without an event loop (the client): the
// program polls InterruptSignal() in its waits, stops its link as at any other end and finishes a
// file it is writing, then exits with InterruptedStatus() (128 + the signal: 130, 143). A second
// signal ends the program at once.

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
