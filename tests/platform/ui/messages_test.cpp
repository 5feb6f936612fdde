// Sending, posting, retrieval order, filters, WM_QUIT, re-entrancy.

#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

namespace {
using Messages = UiTest;
}

// Posted messages wait in the queue, while a sent message reaches the procedure at once. So before
// pump() only WM_USER + 2 is logged, and pump() then delivers the two posted ones in the order
// they were posted.
TEST_F(Messages, SentMessagesRunNowPostedOnesWhenRetrievedInOrder)
{
    const HWND h = topLevel(WS_POPUP);
    postMessage(h, WM_USER + 1, 1, 0);
    EXPECT_EQ(sendMessage(h, WM_USER + 2), 0);
    postMessage(h, WM_USER + 3, 3, 0);
    // messagesOf keeps only the listed numbers from the log, so the messages logged while the
    // window was created do not enter the comparison.
    EXPECT_EQ(messagesOf(h, {WM_USER + 1, WM_USER + 2, WM_USER + 3}), (std::vector<UINT>{WM_USER + 2}));
    pump();
    EXPECT_EQ(messagesOf(h, {WM_USER + 1, WM_USER + 2, WM_USER + 3}),
              (std::vector<UINT>{WM_USER + 2, WM_USER + 1, WM_USER + 3}));
}

TEST_F(Messages, SendingInsideAHandlerNestsAndPostingDefers)
{
    const HWND h = topLevel(WS_POPUP);
    std::vector<std::string> trace;
    g_hook = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            trace.push_back("A begin");
            // This post cannot run during the nested send below, which is why "C" is missing from
            // the trace until pump() runs.
            postMessage(w, WM_USER + 2);
            // The nested send finishes and returns 5 before the outer handler goes on, giving "A
            // end 5".
            const LRESULT r = sendMessage(w, WM_USER + 1);
            trace.push_back("A end " + std::to_string(r));
            return 1;
        }
        if (m == WM_USER + 1) {
            trace.push_back("B");
            return 5;
        }
        if (m == WM_USER + 2) {
            trace.push_back("C");
            return 0;
        }
        return std::nullopt;
    };
    // The outer send gets the outer handler's 1, and only after the nested send has returned.
    EXPECT_EQ(sendMessage(h, WM_USER), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"A begin", "B", "A end 5"}));
    pump();
    EXPECT_EQ(trace.back(), "C");
}

TEST_F(Messages, PeekRemoveNoRemoveAndFilters)
{
    const HWND a = topLevel(WS_POPUP);
    const HWND b = topLevel(WS_POPUP);
    postMessage(a, WM_USER + 5);
    postMessage(b, WM_USER + 1);
    postMessage(a, WM_USER + 9);
    MSG m;
    // With no window and a range of 0 to 0, peek accepts any message, so the oldest one, WM_USER +
    // 5 for a, comes first.
    ASSERT_TRUE(peekMessage(m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 5u);
    ASSERT_TRUE(peekMessage(m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 5u) << "PM_NOREMOVE leaves the message";
    // Filtering on b skips a's earlier message and takes b's.
    ASSERT_TRUE(peekMessage(m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    // The range WM_USER + 6 to WM_USER + 10 passes over the older WM_USER + 5 and takes WM_USER +
    // 9, so WM_USER + 5 is still there for the next unfiltered peek.
    ASSERT_TRUE(peekMessage(m, 0, WM_USER + 6, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 9u);
    ASSERT_TRUE(peekMessage(m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 5u);
    // All three posts have been removed, so even a wide range finds nothing.
    EXPECT_FALSE(peekMessage(m, 0, WM_USER, WM_USER + 100, PM_REMOVE));
    EXPECT_FALSE(peekMessage(m, 0xDEAD0001, 0, 0, PM_REMOVE)) << "a bad window filter finds nothing";
}

TEST_F(Messages, QuitComesAfterPostedMessagesAndEndsTheLoop)
{
    const HWND h = topLevel(WS_POPUP);
    postMessage(h, WM_USER);
    // WM_QUIT with code 3 sits between two ordinary posts, yet the loop delivers WM_USER + 1 as
    // well before it returns the quit code.
    postQuitMessage(3);
    postMessage(h, WM_USER + 1);
    EXPECT_EQ(runMessageLoop(), 3);
    EXPECT_EQ(messagesOf(h, {WM_USER, WM_USER + 1}), (std::vector<UINT>{WM_USER, WM_USER + 1}));
    MSG m;
    EXPECT_FALSE(peekMessage(m, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) << "retrieved once";
}

TEST_F(Messages, ThreadMessagesAndRegisteredNumbers)
{
    // Thread id 0 is accepted and the message goes to the caller's own queue; the first peek below
    // finds it with hwnd 0.
    EXPECT_TRUE(postThreadMessage(0, WM_USER + 7, 1, 2));
    EXPECT_TRUE(postThreadMessage(getCurrentThreadId(), WM_USER + 8));
    EXPECT_FALSE(postThreadMessage(getCurrentThreadId() + 1000, WM_USER)) << "no such thread";
    MSG m;
    ASSERT_TRUE(peekMessage(m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, 0u);
    EXPECT_EQ(m.message, WM_USER + 7u);
    EXPECT_EQ(dispatchMessage(m), 0) << "a thread message has no window to go to";
    // Removes the WM_USER + 8 post, so no thread message is left queued.
    ASSERT_TRUE(peekMessage(m, 0, 0, 0, PM_REMOVE));
    // Registered numbers are 0xC000 or higher, ignore the case of the name and differ between
    // different names. An empty name gets 0.
    const UINT q = registerWindowMessage("KvRollupQueryActivate");
    EXPECT_GE(q, 0xC000u);
    EXPECT_EQ(registerWindowMessage("kvrollupqueryactivate"), q);
    EXPECT_NE(registerWindowMessage("Other"), q);
    EXPECT_EQ(registerWindowMessage(""), 0u);
}

TEST_F(Messages, PostedMessageToAWindowDestroyedMeanwhileIsDropped)
{
    const HWND h = topLevel(WS_POPUP);
    postMessage(h, WM_USER);
    // The queued post outlives its window. The log is cleared after destruction, so it stays empty
    // only if pump() drops the message.
    destroyWindow(h);
    g_log.clear();
    pump();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Messages, PostsFromAnotherThreadWakeTheQueue)
{
    const HWND h = topLevel(WS_POPUP);
    std::thread t([h] { postMessage(h, WM_USER + 4, 4, 0); });
    // The thread is joined first, so the message is already queued when getMessage filters for
    // exactly WM_USER + 4 on h.
    t.join();
    MSG m;
    ASSERT_EQ(getMessage(m, h, WM_USER + 4, WM_USER + 4), 1);
    EXPECT_EQ(m.wParam, 4u);
}

TEST_F(Messages, SendingFromAnotherThreadRunsOnTheWindowsThread)
{
    const HWND h = topLevel(WS_POPUP);
    std::thread::id ranOn;
    g_hook = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER + 20) return std::nullopt;
        ranOn = std::this_thread::get_id();
        return static_cast<LRESULT>(w * 2);
    };
    LRESULT answer = 0;
    // The worker blocks in sendMessage until the main thread, waiting in getMessage, serves the
    // call; only then does it post WM_USER + 21, which ends that wait. The handler doubles wParam:
    // 21 * 2 = 42.
    std::thread t([&] {
        answer = sendMessage(h, WM_USER + 20, 21, 0);
        postMessage(h, WM_USER + 21);
    });
    // The window's thread serves the sent message while it waits for the posted one.
    MSG m;
    ASSERT_EQ(getMessage(m, h, WM_USER + 21, WM_USER + 21), 1);
    t.join();
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(ranOn == std::this_thread::get_id());
    // A send from another thread to a handle that names no window returns 0 instead of blocking
    // the sender.
    std::thread stale([&] { answer = sendMessage(0xDEAD0001, WM_USER, 0, 0); });
    stale.join();
    EXPECT_EQ(answer, 0);
}

TEST_F(Messages, ThreadMessagesReachAnotherThreadsQueue)
{
    const DWORD main = getCurrentThreadId();
    DWORD worker = 0;
    std::thread t([&] {
        worker = getCurrentThreadId();
        EXPECT_TRUE(postThreadMessage(main, WM_USER + 30, 7, 0));
    });
    t.join();
    EXPECT_NE(worker, main);
    MSG m;
    // The worker posted to the main thread's id, so after the join the message is waiting in this
    // thread's queue.
    ASSERT_TRUE(peekMessage(m, 0, WM_USER + 30, WM_USER + 30, PM_REMOVE));
    EXPECT_EQ(m.wParam, 7u);
}
