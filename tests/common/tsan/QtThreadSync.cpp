// Built into every test program of a thread-sanitizer build only (CORVO_SANITIZE=thread).
//
// Qt is not built with the sanitizer, so it cannot see what Qt's own locks guarantee:
// - QThread::wait() returning means the thread's work is over, but when the thread has
//   already finished, wait() only reads a flag under Qt's own lock. Every read after wait() of
//   what the thread wrote would be reported as a race.
// - QMutex (and QRecursiveMutex, the same functions) takes and hands over the lock with atomic
//   operations and futex calls inside Qt: everything one thread did under the lock would be
//   reported as a race with the next thread that takes it.
// These stand in front of Qt's functions (a definition in the program wins over the
// library's, for every call from our code) and tell the sanitizer what Qt guarantees: the
// thread's end happens before the wait() that saw it, and an unlock before the next lock.

#include <QMutex>
#include <QThread>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

namespace {

template <typename Function>
Function qtFunction(const char *symbol)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

} // namespace

void QThread::start(Priority priority)
{
    using Start = void (*)(QThread *, Priority);
    static const Start real = qtFunction<Start>("_ZN7QThread5startENS_8PriorityE");
    // finished() is emitted by the thread itself, after run() and before wait() can return.
    QObject::connect(this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    real(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    using Wait = bool (*)(QThread *, QDeadlineTimer);
    static const Wait real = qtFunction<Wait>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = real(this, deadline);
    if (finished)
        __tsan_acquire(this);
    return finished;
}

bool QThread::wait(unsigned long time)
{
    using Wait = bool (*)(QThread *, unsigned long);
    static const Wait real = qtFunction<Wait>("_ZN7QThread4waitEm");
    const bool finished = real(this, time);
    if (finished)
        __tsan_acquire(this);
    return finished;
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    using Lock = void (*)(QMutex *);
    static const Lock real = qtFunction<Lock>("_ZN6QMutex4lockEv");
    real(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    using TryLock = bool (*)(QMutex *, int);
    static const TryLock real = qtFunction<TryLock>("_ZN6QMutex7tryLockEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    using Unlock = void (*)(QMutex *);
    static const Unlock real = qtFunction<Unlock>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    real(this);
}
