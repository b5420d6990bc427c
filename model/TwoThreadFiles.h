// What the file code of the model shares so that a large test file is read,
// written and hashed with two threads: the user waits on a whole test, and
// the machine has a second core. The reader and writer (FileFormat.cpp)
// offer their two-thread ways in here to the file code (FileLines.cpp).
#pragma once

#include "Baza.h"

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

// A thread that is joined however the function that started it ends. Work
// for which no thread can be had is done here and now.
class TJoinedThread
{
public:
    explicit TJoinedThread(const std::function<void()>& work)
    {
        try {
            Thread = std::thread(work);
        } catch (const std::system_error&) {
            work();
        }
    }
    ~TJoinedThread() { Join(); }
    TJoinedThread(const TJoinedThread&) = delete;
    TJoinedThread& operator=(const TJoinedThread&) = delete;
    void Join()
    {
        if (Thread.joinable())
            Thread.join();
    }

private:
    std::thread Thread;
};

// Bytes that can be read from any offset on.
class TPositionedSource : public TByteSource
{
public:
    // The next Read starts at `offset`.
    virtual void Seek(uint64_t offset) = 0;
};

// Reads a test as LoadFromSource does, with the same test, outcome and
// message, on two threads: `head` reads from the start on this thread,
// `tail` from `middle` on (a multiple of 64 KiB) on another, from the first
// "[PYTANIE]" line after `middle`. The two are spliced when the head reaches
// that line among the questions; should it not (a line that only looks like
// a question's start, an error before it), what the tail read is dropped and
// the head reads on alone. `afterTail` runs on the tail's thread once it is
// done reading, whatever happened. Each source asks for whole multiples of
// 64 KiB from offsets that are multiples of 64 KiB, until it is moved.
TReadOutcome LoadTestInHalves(TTest& test, TPositionedSource& head, TPositionedSource& tail, uint64_t middle,
                              const std::function<void()>& afterTail,
                              const std::function<void(const std::string& message)>& showMessage);

// Writes a test as SaveToSink does, in pieces of exactly 64 KiB, the last
// one shorter, but from `buffers` buffers in turn: the bytes handed to the
// sink stay as they are until `buffers` - 1 more pieces have been handed
// on, or `waitForSink` has returned, which runs once the last piece has
// been handed on: so the sink may write them while the next ones are made.
void SaveTestToSink(const TTest& test, TByteSink& sink, size_t buffers,
                    const std::function<void()>& waitForSink);
