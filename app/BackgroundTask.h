#pragma once

#include <functional>
#include <system_error>
#include <thread>

// Start-up work run on a thread of its own while the window is built, joined at the latest
// when the task goes. Without a thread to spare the work runs at once on the caller's thread,
// or not at all when Qt would do it anyway.
class BackgroundTask
{
public:
    enum WhenNoThread { RunHere, Skip };

    explicit BackgroundTask(std::function<void()> work, WhenNoThread whenNoThread = Skip)
    {
        try {
            m_thread = std::thread(work);
        } catch (const std::system_error &) {
            if (whenNoThread == RunHere)
                work();
        }
    }
    ~BackgroundTask() { join(); }
    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};
