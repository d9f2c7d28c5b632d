#pragma once

#include "platform/hid/HidTypes.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

// Ways a virtual device can be told to misbehave. Each is armed with VirtualDevice::setFault.
enum class VirtualFault {
    Busy,                 // refuses transfers for now (the Varen mouse reports busy in its status instead)
    WrongEcho,            // answers carry another command code in byte 1
    WrongBlockNumber,     // block answers carry another block number (Varen)
    StaleAnswer,          // answers repeat the previous answer of that collection
    MissingAnswer,        // answers never come: get-feature fails, input reports are lost
    FailOpen,             // every open of its paths fails, query-only included
    FailOpenForIo,        // read and read-write opens fail; query-only opens work
    BadChecksum,          // data arrives with a broken checksum (Varen profile area; no effect on Corvo)
    Garbage,              // answers are random bytes after the report id
    ShortReport,          // answers come with only half their bytes
    WrongReportId,        // answers carry another report id in byte 0
    DisappearMidTransfer, // the device unplugs itself at its next transfer
    FailQuery,            // attribute, string and capability queries fail (opens still work)
    CommandFailed,        // commands are answered as failed without being carried out (Tovik status 0)
};

const char *virtualFaultName(VirtualFault fault);

enum class VirtualReportKind {
    SetFeature,     // host to device
    GetFeature,     // device to host
    Output,         // host to device
    Input,          // device to host, read from the input queue
    GetInputReport, // device to host, asked for directly
};

struct VirtualReportLogEntry
{
    qint64 timeMs = 0; // from the installed Clock
    VirtualReportKind kind = VirtualReportKind::SetFeature;
    int collection = 0; // index of the collection, 0-based
    QByteArray bytes;   // the whole report, byte 0 the report id

    bool fromHost() const { return kind == VirtualReportKind::SetFeature || kind == VirtualReportKind::Output; }
    QString toString() const; // "  1250 ms c0 SetFeature > 05 82 00 00 00 00"
};

// One top-level collection a virtual device presents as its own interface.
struct VirtualCollection
{
    HidCaps caps;
    QVector<HidValueCaps> featureValueCaps;

    // A vendor collection (usage 1 on `usagePage`) with one 8-bit feature value of report id
    // `reportId` filling its feature report; `dataLength` is the length of its input and output
    // reports, 0 for a collection without them.
    static VirtualCollection vendor(std::uint16_t usagePage, std::uint8_t reportId, std::uint16_t featureLength,
                                    std::uint16_t dataLength);
};

// A small model of a device's firmware behind the virtual backend. Subclasses answer their
// family's protocol; this base keeps the log, the input queues and the fault modes, and
// makes every call thread-safe (the backend, the device thread and a test may all touch it).
class VirtualDevice
{
public:
    VirtualDevice(const QString &name, const HidAttributes &attributes, const QString &product);
    virtual ~VirtualDevice();
    VirtualDevice(const VirtualDevice &) = delete;
    VirtualDevice &operator=(const VirtualDevice &) = delete;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; } // before plugging
    HidAttributes attributes() const { return m_attributes; }
    QString product() const { return m_product; }
    void setVersionNumber(std::uint16_t version);
    int collectionCount() const { return m_collections.size(); }
    VirtualCollection collection(int index) const;

    bool isPlugged() const;

    // Arms `fault`: the first `skip` occasions pass normally, then `count` occasions
    // misbehave (-1: until cleared). An occasion is an answer for the answer faults, an open
    // for the open faults, any transfer for DisappearMidTransfer, a refused transfer or busy
    // status for Busy.
    void setFault(VirtualFault fault, int count = -1, int skip = 0);
    void clearFault(VirtualFault fault);
    void clearFaults();
    bool isFaultArmed(VirtualFault fault) const;

    // Every report both ways, oldest first.
    QVector<VirtualReportLogEntry> log() const;
    void clearLog();
    QString logText() const;
    // The reports of one kind in order (e.g. every SetFeature the host sent).
    QVector<QByteArray> reports(VirtualReportKind kind) const;

    // Seed of the random bytes of the Garbage fault (fixed by default so runs repeat).
    void setGarbageSeed(std::uint32_t seed);

    // ---- Entry points of VirtualHidBackend (not for tests) ----
    void setPlugged(bool plugged);
    bool allowOpen(HidAccess access);
    bool allowQuery();
    HidError hostSetFeature(int collection, const QByteArray &report);
    HidError hostGetFeature(int collection, std::uint8_t reportId, QByteArray &answer);
    HidError hostWriteOutput(int collection, const QByteArray &report);
    // NotFound when gone, Timeout when nothing is ready; `readyAtMs` then tells when the next
    // queued report will be (or -1 when none is queued).
    HidError hostReadInput(int collection, QByteArray &report, qint64 &readyAtMs);
    HidError hostGetInputReport(int collection, std::uint8_t reportId, QByteArray &answer);

protected:
    // Family behaviour, called with the device lock held. Reports are whole (byte 0 the
    // report id) and exactly the collection's length.
    // Return false to refuse the report (the host sees an I/O failure).
    virtual bool onSetFeature(int collection, const QByteArray &report) = 0;
    // The answer to a get-feature; an empty array refuses it.
    virtual QByteArray onGetFeature(int collection, std::uint8_t reportId) = 0;
    virtual bool onOutput(int collection, const QByteArray &report);
    virtual QByteArray onGetInputReport(int collection, std::uint8_t reportId);
    // Families that show Busy in their own answers return true and consume it themselves.
    virtual bool handlesBusyItself() const { return false; }
    // Families with checksums apply BadChecksum to an answer themselves.
    virtual void corruptChecksum(int collection, QByteArray &answer) {}
    // Families that play an answer fault when the command arrives (not when its answer is
    // read) return true for it, so that one occasion is not taken twice.
    virtual bool handlesAnswerFaultItself(VirtualFault fault) const { return false; }

    void addCollection(const VirtualCollection &collection);
    // Puts an input report in a collection's queue, readable `delayMs` from now.
    void queueInput(int collection, const QByteArray &report, int delayMs = 0);
    void clearInputQueue(int collection);
    // Takes one occasion of an armed fault; true when this occasion misbehaves.
    bool takeFault(VirtualFault fault);
    static qint64 now();
    // "Plover" for the model word "plover": how the mice spell themselves.
    static QString modelName(const char *word);
    // A zeroed report of the collection's feature/input length with the id in byte 0.
    QByteArray blankFeature(int collection, std::uint8_t reportId) const;
    QByteArray blankInput(int collection, std::uint8_t reportId) const;

    mutable std::recursive_mutex m_mutex;

private:
    struct ArmedFault
    {
        int skip = 0;
        int count = -1;
    };
    struct QueuedInput
    {
        qint64 readyAtMs;
        QByteArray report;
    };

    void record(VirtualReportKind kind, int collection, const QByteArray &bytes);
    bool disappearsNow();
    void applyAnswerFaults(int collection, QByteArray &answer, QByteArray &lastAnswer);
    bool validCollection(int collection) const;

    QString m_name;
    HidAttributes m_attributes;
    QString m_product;
    QVector<VirtualCollection> m_collections;
    bool m_plugged = false;
    std::map<VirtualFault, ArmedFault> m_faults;
    QVector<VirtualReportLogEntry> m_log;
    std::map<int, std::deque<QueuedInput>> m_inputQueues;
    std::map<int, QByteArray> m_lastFeatureAnswer;
    std::map<int, QByteArray> m_lastInput;
    std::uint32_t m_garbageState = 0x2545F491u;
};
