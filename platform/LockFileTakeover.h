#pragma once

#include <QString>

class QLockFile;

// Taking over a QLockFile lock whose owner is gone. QLockFile creates its file (O_EXCL), then
// flocks it, then writes its pid, host and program into it, and keeps the flock for as long as
// it holds the lock. So a lock file that can be flocked belongs to no one, unless it is in that
// first moment: created and not yet flocked or written, it is empty and unlocked while its
// creator goes on to take it.
//
// A lock naming a process that no longer runs here is taken over at once. An empty or unreadable
// one only after its time stamp shows it has stayed so for GraceMsec, looked at again just
// before it is removed. A flocked lock, or one naming a live process, is never removed.
namespace LockFileTakeover {

// Far longer than a start or a writer needs between creating its lock and writing it, even on
// a loaded machine held up for seconds.
constexpr int GraceMsec = 5000;

enum class Verdict {
    Gone,  // there is no lock file at the path now (it was left behind and is removed)
    Held,  // a live process holds it, or it is nothing that can be judged
    Young, // empty or unreadable, and not yet for GraceMsec: it may be being written now
};

// Looks at the lock file at lockPath, which the caller does not hold, and removes it when its
// owner is surely gone. Never blocks: a FIFO planted at the path is left alone.
Verdict removeIfOwnerGone(const QString &lockPath);

// lock.tryLock, taking over a lock of lockPath (the path lock was made with) whose owner is
// gone. Waits up to holderWaitMsec for each live holder to let it go: a lock that passes from
// one holder to another (a new lock file, or another process named in it) is waited for again,
// since its writers are making progress. Waits for a young lock until it has an owner or its
// grace has passed. Gives up once ceilingMsec have passed in all. False when the lock stayed
// held, or could not be made.
bool lockTakingOver(QLockFile &lock, const QString &lockPath, int holderWaitMsec, int ceilingMsec);

} // namespace LockFileTakeover
