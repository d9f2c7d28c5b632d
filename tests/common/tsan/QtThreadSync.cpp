// Built into every test program of a thread-sanitizer build only (CORVO_SANITIZE=thread).
//
// Qt is not built with the sanitizer, so it cannot see that QThread::wait() returning means the
// thread's work is over: when the thread has already finished, wait() only reads a flag under
// Qt's own lock. Every read after wait() of what the thread wrote would be reported as a race.
// These two stand in front of Qt's functions (a definition in the program wins over the
// library's) and tell the sanitizer what Qt guarantees: the thread's end happens before the
// wait() that saw it.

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
