// Preloaded into the program by the start-up test (LD_PRELOAD): writes a line to standard
// error for every change of the environment, saying whether a thread had been started before
// it. The C library's getenv takes no lock, so a change made while another thread reads the
// environment (fontconfig on the start's font thread) can crash that thread.

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> g_threadStarted{false};

template <typename Function>
Function nextDefinition(const char *symbol)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

// With write() alone: no allocation and no lock of the C library, at any point of the start.
void note(const char *call, const char *name, size_t nameLength)
{
    char line[512];
    const int length = std::snprintf(line, sizeof line, "environment changed %s: %s %.*s\n",
                                     g_threadStarted ? "after a thread started" : "before any thread", call,
                                     int(nameLength), name ? name : "");
    if (length <= 0)
        return;
    const ssize_t written = ::write(STDERR_FILENO, line, std::min(size_t(length), sizeof line - 1));
    (void)written;
}

void note(const char *call, const char *name)
{
    note(call, name, name ? std::strlen(name) : 0);
}

} // namespace

extern "C" {

int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *), void *argument)
{
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const Create real = nextDefinition<Create>("pthread_create");
    g_threadStarted = true;
    return real(thread, attributes, start, argument);
}

int setenv(const char *name, const char *value, int overwrite)
{
    using Set = int (*)(const char *, const char *, int);
    static const Set real = nextDefinition<Set>("setenv");
    note("setenv", name);
    return real(name, value, overwrite);
}

int unsetenv(const char *name)
{
    using Unset = int (*)(const char *);
    static const Unset real = nextDefinition<Unset>("unsetenv");
    note("unsetenv", name);
    return real(name);
}

int putenv(char *assignment)
{
    using Put = int (*)(char *);
    static const Put real = nextDefinition<Put>("putenv");
    const char *equals = std::strchr(assignment, '=');
    note("putenv", assignment, equals ? size_t(equals - assignment) : std::strlen(assignment));
    return real(assignment);
}

int clearenv()
{
    using Clear = int (*)();
    static const Clear real = nextDefinition<Clear>("clearenv");
    note("clearenv", nullptr);
    return real();
}

} // extern "C"
