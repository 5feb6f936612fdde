#pragma once
// What a program driven by a test from outside needs from the windowing layer: a test that stands in
// for the person, and a way to know when the program waits for input again.
//
// With a person at the screen (the X11 back end) boxes and modal dialogs show their windows and wait
// for input. On the headless back end nobody can answer, so they take their unattended answers; a
// driven program turns that around: the test is the person, its input arrives through the injection
// path (headless.h), and boxes and dialogs show and wait exactly as they would for a user. Time then
// runs on the real clock, since a waiting program must not race through virtual time on its timers.

#include <functional>

namespace plat::ui {

// Call before the first window exists (the back end reads it when it starts).
void setDrivenByTest(bool driven);
bool drivenByTest();

// Called on the thread that installed it whenever that thread's getMessage has nothing left to hand out
// (posted messages, input, paints and due timers all taken) and is about to wait, or on virtual time to
// skip ahead to its next timer: the program's main loop or any modal loop inside it. Answering true says the handler may have queued something, so the
// queue is looked at again before waiting. An empty function removes it. Returns the previous handler.
using IdleHandler = std::function<bool()>;
IdleHandler setIdleHandler(IdleHandler handler);

} // namespace plat::ui
