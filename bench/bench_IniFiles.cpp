// Figures for the ini files every setting passes through: one key written and read in a file
// as the program keeps it, and in damaged files that repeat one thing many times (which once
// took seconds and gigabytes for one write). Each beside its target: a write stays well under
// a tenth of a second and its memory a small multiple of the file's size.
#include "BenchSupport.h"
#include "platform/AtomicFile.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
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
    return 0;
}
