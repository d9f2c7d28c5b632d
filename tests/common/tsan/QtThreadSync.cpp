// Built into every test program, and every program the tests run, of a thread-sanitizer build
// only (CORVO_SANITIZE=thread).
//
// Qt is not built with the sanitizer, so it cannot see what Qt's own locks guarantee:
// - A thread's end happens before the QThread::wait() or isFinished() that sees it, but when
//   the thread has already finished they only read a flag under Qt's own lock. Every read
//   after them of what the thread wrote would be reported as a race.
// - QMutex (and QRecursiveMutex, the same functions) takes and hands over the lock with atomic
//   operations and futex calls inside Qt: everything one thread did under the lock would be
//   reported as a race with the next thread that takes it.
// - A connection is made under Qt's lock of the sender's connection lists, which every
//   emission of a signal takes: a slot object made by connect() and called by a signal emitted
//   on another thread would be reported as a race.
// - A queued call (a queued connection, or invokeMethod with a function) reaches its receiver
//   as an event through the receiving thread's locked event queue: the slot object made for it
//   by connect() or invokeMethod() would be reported as a race with the receiver's thread that
//   calls it (clang 14's runtime reports it, gcc 12's does not).
// These stand in front of Qt's functions (a definition in the program wins over the
// library's, for every call from our code) and tell the sanitizer what Qt guarantees.
//
// And one in front of the C library's pthread_once, for every caller: with
// ignore_noninstrumented_modules (scripts/sanitize.sh) the sanitizer checks nothing of what
// its own pthread_once runs when the C++ library calls it, and std::call_once runs the
// function of every QThread::create and the task of every std::async.

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <dlfcn.h>
#include <pthread.h>
#include <sanitizer/tsan_interface.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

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
    // The last thing the thread does that can be seen from here: it deletes its event
    // dispatcher after finished(), the objects it was told to delete later and its thread
    // storage, just before it marks itself finished for wait() and isFinished().
    QObject::connect(
        this, &QThread::started, this,
        [this] {
            if (QAbstractEventDispatcher *dispatcher = eventDispatcher())
                QObject::connect(dispatcher, &QObject::destroyed, [this] { __tsan_release(this); });
        },
        Qt::DirectConnection);
    QObject::connect(this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    real(this, priority);
}

bool QThread::isFinished() const
{
    using IsFinished = bool (*)(const QThread *);
    static const IsFinished real = qtFunction<IsFinished>("_ZNK7QThread10isFinishedEv");
    const bool finished = real(this);
    if (finished)
        __tsan_acquire(const_cast<QThread *>(this));
    return finished;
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

QMetaObject::Connection QObject::connectImpl(const QObject *sender, void **signal, const QObject *receiver,
                                             void **slot, QtPrivate::QSlotObjectBase *slotObject,
                                             Qt::ConnectionType type, const int *types,
                                             const QMetaObject *senderMetaObject)
{
    using ConnectImpl = QMetaObject::Connection (*)(const QObject *, void **, const QObject *, void **,
                                                    QtPrivate::QSlotObjectBase *, Qt::ConnectionType,
                                                    const int *, const QMetaObject *);
    static const ConnectImpl real = qtFunction<ConnectImpl>(
        "_ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject");
    __tsan_release(const_cast<QObject *>(sender));
    // For a queued connection, whose slot object the receiver's thread calls.
    if (receiver)
        __tsan_release(const_cast<QObject *>(receiver));
    return real(sender, signal, receiver, slot, slotObject, type, types, senderMetaObject);
}

// The receiver of a queued call is released to here; its thread acquires it in event().
bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot, Qt::ConnectionType type,
                                   void *ret)
{
    using InvokeMethodImpl = bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *);
    static const InvokeMethodImpl real = qtFunction<InvokeMethodImpl>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    __tsan_release(object);
    return real(object, slot, type, ret);
}

// Reached through the virtual table of each of our classes that leaves event() to QObject;
// a queued call arrives as a MetaCall event.
bool QObject::event(QEvent *event)
{
    using Event = bool (*)(QObject *, QEvent *);
    static const Event real = qtFunction<Event>("_ZN7QObject5eventEP6QEvent");
    if (event->type() == QEvent::MetaCall)
        __tsan_acquire(this);
    return real(this, event);
}

// Every signal of our own classes is emitted through this one (moc's code).
void QMetaObject::activate(QObject *sender, const QMetaObject *metaObject, int localSignalIndex, void **argv)
{
    using Activate = void (*)(QObject *, const QMetaObject *, int, void **);
    static const Activate real = qtFunction<Activate>("_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    __tsan_acquire(sender);
    real(sender, metaObject, localSignalIndex, argv);
}

// The C library's states of a control: never run (PTHREAD_ONCE_INIT, 0) and done (2). A caller
// that finds the routine running waits for it on the control's own lock.
extern "C" int pthread_once(pthread_once_t *control, void (*routine)())
{
    auto *state = reinterpret_cast<std::atomic<int> *>(control);
    constexpr int done = 2;
    if (state->load(std::memory_order_acquire) == done)
        return 0;
    std::mutex *lock = nullptr;
    {
        static std::mutex locksLock;
        // Never destroyed: a routine may run while the program's statics are torn down.
        static auto *const locks = new std::unordered_map<const void *, std::unique_ptr<std::mutex>>;
        const std::lock_guard<std::mutex> guard(locksLock);
        std::unique_ptr<std::mutex> &entry = (*locks)[control];
        if (!entry)
            entry = std::make_unique<std::mutex>();
        lock = entry.get();
    }
    const std::lock_guard<std::mutex> guard(*lock);
    if (state->load(std::memory_order_relaxed) != done) {
        routine();
        state->store(done, std::memory_order_release);
    }
    return 0;
}
