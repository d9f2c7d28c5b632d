// Figures for the ini files every setting passes through: one key written and read in a file
// as the program keeps it, and in damaged files that repeat one thing many times (which once
// took seconds and gigabytes for one write). Each beside its target: a write stays well under
// a tenth of a second and its memory a small multiple of the file's size.
//
// Then damaged shapes that once made a read or a change cost the file's size squared, at three
// sizes: each read, write and removal in CPU time of this thread, beside a read of an ordinary
// file of the same size, and how much it grew from the smallest size to the largest.
#include "BenchSupport.h"
#include "platform/AtomicFile.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr double WriteTargetMs = 100;
constexpr double MemoryTargetTimesFile = 32;

// Kilobytes of a "Vm..." line of /proc/self/status.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The peak resident memory from now on is measured afresh.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A new key written into `text` (the file put back before each round): the median time, and
// the most resident memory the write added.
void benchWrite(const char *what, const QString &path, const QByteArray &text, int rounds)
{
    std::vector<double> times;
    long addedKb = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!replaceFileAtomically(path, text))
            return;
        const bool peakReset = resetPeak();
        const long before = statusKb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        const bool written = IniFile::setValue(path, QStringLiteral("INFO/fresh"), round, "UTF-8");
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!written) {
            std::printf("%s: the write was refused\n", what);
            return;
        }
        if (peakReset)
            addedKb = std::max(addedKb, statusKb("VmHWM:") - before);
    }
    std::sort(times.begin(), times.end());
    const double median = times.at(times.size() / 2);
    const double fileKb = text.size() / 1024.0;
    const double ratio = addedKb / std::max(fileKb, 1.0);
    std::printf("%-44s %7.0f KB file: write %8.3f ms median   target %.0f ms%s\n", what, fileKb, median,
                WriteTargetMs, median <= WriteTargetMs ? "" : "  MISSED");
    // A small file's write costs what any first write costs, whatever its size.
    if (fileKb < 64)
        std::printf("%-44s %15s memory added %7ld KB\n", "", "", addedKb);
    else
        std::printf("%-44s %15s memory added %7ld KB (%.1f x the file)   target %.0f x%s\n", "", "", addedKb, ratio,
                    MemoryTargetTimesFile, ratio <= MemoryTargetTimesFile ? "" : "  MISSED");
}

QByteArray programsSystemIni()
{
    return "[General]\nselectConfigId=3\ninit=true\n"
           "[INFO]\nemail=user@example.com\nnickName=player\ntoken=0123456789abcdef0123456789abcdef\n"
           "[PATH]\nmid_web_url=https://example.invalid/mid\nmid_app_path=/opt/corvo\n";
}

QByteArray headerPairs(int pairs)
{
    return programsSystemIni().repeated(pairs);
}

QByteArray longSectionName(int nameBytes, int keys)
{
    QByteArray text = '[' + QByteArray(nameBytes, 'x') + "]\n";
    for (int i = 0; i < keys; ++i)
        text += 'k' + QByteArray::number(i) + "=1\n";
    return text;
}

// Ordinary keys in sections of twenty, to `bytes`.
QByteArray ordinaryFile(int bytes)
{
    QByteArray text = "[INFO]\nemail=user@example.com\n";
    for (int section = 0; text.size() < bytes; ++section) {
        text += "[S" + QByteArray::number(section) + "]\n";
        for (int key = 0; key < 20; ++key)
            text += "key" + QByteArray::number(key) + "=value " + QByteArray::number(section * 20 + key) + '\n';
    }
    return text;
}

// A header without "]", three bytes a line.
QByteArray unclosedHeaders(int bytes)
{
    return QByteArray("[a\n").repeated(bytes / 3);
}

// "[INFO" without "]" over ten keys, again and again.
QByteArray unclosedHeadersOverKeys(int bytes)
{
    QByteArray block = "[INFO\n";
    for (int key = 0; key < 10; ++key)
        block += 'k' + QByteArray::number(key) + "=1\n";
    return block.repeated(bytes / block.size());
}

// Every key of "[P\a]" is one of "[P]" too ("a\0=" there is "0=" here), P a quarter of the file.
QByteArray keysSpeltAcrossLongNames(int bytes)
{
    const QByteArray name(bytes / 4, 'p');
    QByteArray first = "[INFO]\nk=1\n[" + name + "]\n";
    QByteArray second = '[' + name + "\\a]\n";
    for (int key = 0; first.size() + second.size() < bytes; ++key) {
        first += "a\\" + QByteArray::number(key) + "=\n";
        second += QByteArray::number(key) + "=\n";
    }
    return first + second;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The least CPU time of `rounds` runs of `work`, the file put back to `text` before each.
double leastMs(const QString &path, const QByteArray &text, int rounds, const std::function<bool()> &work)
{
    double least = -1;
    for (int round = 0; round < rounds; ++round) {
        if (!replaceFileAtomically(path, text))
            return -1;
        const double start = threadCpuMs();
        if (!work())
            return -1;
        const double ms = threadCpuMs() - start;
        least = least < 0 ? ms : std::min(least, ms);
    }
    return least;
}

struct Operation
{
    const char *name;
    std::function<bool(const QString &path)> work;
};

void benchShape(const char *what, const std::function<QByteArray(int)> &shape, const QVector<Operation> &operations,
                const QString &path)
{
    constexpr double ChangeTargetReads = 20;
    const int sizes[] = {100 * 1024, 1024 * 1024, 4 * 1024 * 1024};
    const auto readOrdinary = [&path] { return IniFile::value(path, QStringLiteral("INFO/email")).isValid(); };
    std::printf("\n%s\n", what);
    QVector<double> first(operations.size(), 0);
    for (const int size : sizes) {
        const int rounds = size > 1024 * 1024 ? 3 : 5;
        const double ordinaryRead = leastMs(path, ordinaryFile(size), rounds, readOrdinary);
        const QByteArray text = shape(size);
        std::printf("  %5.0f KB, an ordinary file's read %8.2f ms\n", text.size() / 1024.0, ordinaryRead);
        for (int i = 0; i < operations.size(); ++i) {
            const Operation &operation = operations.at(i);
            const double ms = leastMs(path, text, rounds, [&] { return operation.work(path); });
            if (ms < 0) {
                std::printf("    %-24s failed\n", operation.name);
                continue;
            }
            const double reads = ms / std::max(ordinaryRead, 1e-3);
            if (size == sizes[0])
                first[i] = ms;
            std::printf("    %-24s %8.2f ms = %5.1f ordinary reads   target %.0f%s", operation.name, ms, reads,
                        ChangeTargetReads, reads <= ChangeTargetReads ? "" : "  MISSED");
            if (size != sizes[0])
                std::printf("   grown %.0f x from the smallest (the file %.0f x)", ms / std::max(first[i], 1e-3),
                            double(size) / sizes[0]);
            std::printf("\n");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietBenchMessages);
    const BenchAppDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("system.ini"));

    benchWrite("system.ini as the program keeps it", path, programsSystemIni(), 200);
    reportBench("read of one key of it", 2000, [&] { IniFile::value(path, QStringLiteral("INFO/email")); });
    benchWrite("3,000 copies of it (9,000 headers)", path, headerPairs(3000), 5);
    benchWrite("6,000 copies of it (18,000 headers)", path, headerPairs(6000), 5);
    benchWrite("a 40,000-byte section name over 40,000 keys", path, longSectionName(40000, 40000), 5);
    benchWrite("a 100,000-byte section name over 100,000 keys", path, longSectionName(100000, 100000), 3);
    const QString longKey = QString(100000, QLatin1Char('x')) + QStringLiteral("/k5");
    reportBench("read of one key of it", 5, [&] { IniFile::value(path, longKey); });

    const Operation read{"read of a key", [](const QString &file) {
                             IniFile::value(file, QStringLiteral("INFO/k"));
                             return true;
                         }};
    const Operation write{"write of a new key", [](const QString &file) {
                              return IniFile::setValue(file, QStringLiteral("INFO/fresh"), 1, "UTF-8");
                          }};
    benchShape("Headers without \"]\" (\"[a\" a line)", unclosedHeaders, {read, write}, path);
    benchShape("\"[INFO\" without \"]\" over ten keys, repeated", unclosedHeadersOverKeys, {read, write}, path);
    benchShape("Keys spelt across two long section names", keysSpeltAcrossLongNames,
               {read, write, {"removal of a key", [](const QString &file) {
                                  return IniFile::remove(file, QStringLiteral("INFO/k"));
                              }}},
               path);
    // The name is the file's first line: "[", then half of the file.
    const auto sectionName = [](const QString &file) {
        QFile ini(file);
        return ini.open(QIODevice::ReadOnly) ? QString::fromLatin1(ini.readLine().mid(1).chopped(2)) : QString();
    };
    benchShape("A long section name over many keys", [](int bytes) { return longSectionName(bytes / 2, bytes / 18); },
               {read, write,
                {"removal by the long name", [&](const QString &file) {
                     return IniFile::remove(file, sectionName(file) + QStringLiteral("/k5"));
                 }},
                {"removal of its group", [&](const QString &file) { return IniFile::remove(file, sectionName(file)); }}},
               path);
    return 0;
}
