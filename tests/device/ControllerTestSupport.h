#pragma once

// A device controller on a virtual bench with its own application folder: the signals it
// emits in order, and the usage events it sends.

#include "common/AppDirFixture.h"
#include "common/VirtualBench.h"
#include "device/common/CurrentMouseType.h"
#include "device/controller/DCDataHandle.h"
#include "platform/hid/VendorIds.h"
#include "profile/FactoryConfig.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/ProfileBuilders.h"
#include "profile/UsageEventSink.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"

#include <QMetaMethod>
#include <QMutex>
#include <QPair>
#include <QSignalSpy>
#include <QStringList>

// Records every usage event, from any thread.
class RecordingEventSink : public UsageEventSink
{
public:
    RecordingEventSink() : m_previous(UsageEventSink::install(this)) {}
    ~RecordingEventSink() override { UsageEventSink::install(m_previous); }

    void sendOperationEvent(const QString &action, const QString &label, const QString &) override
    {
        QMutexLocker lock(&m_mutex);
        m_events.append({action, label});
    }
    QList<QPair<QString, QString>> events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    // The labels of the events with this action, in order.
    QStringList labels(const QString &action) const
    {
        QStringList list;
        for (const auto &event : events())
            if (event.first == action)
                list << event.second;
        return list;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_events.clear();
    }

private:
    UsageEventSink *m_previous;
    mutable QMutex m_mutex;
    QList<QPair<QString, QString>> m_events;
};

// The names of the signals a controller emits, in order; a warning with its number
// ("warning 32"). Thread-safe: the controller may emit from its own thread. A test that uses
// it includes "moc_ControllerTestSupport.cpp" at its end.
class SignalOrder : public QObject
{
    Q_OBJECT

public:
    explicit SignalOrder(DCDataHandle *controller)
    {
        const QMetaObject *meta = controller->metaObject();
        const int record = metaObject()->indexOfSlot("record()");
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal || method.name() == "sig_ShowWarningDialog")
                continue;
            QMetaObject::connect(controller, i, this, record, Qt::DirectConnection);
        }
        connect(controller, &DCDataHandle::sig_ShowWarningDialog, this,
                [this](int number) { append(QStringLiteral("warning %1").arg(number)); }, Qt::DirectConnection);
    }
    QStringList names() const
    {
        QMutexLocker lock(&m_mutex);
        return m_names;
    }
    // The names without the given ones (e.g. the progress signals of a firmware update).
    QStringList namesWithout(const QStringList &skip) const
    {
        QStringList list;
        for (const QString &name : names())
            if (!skip.contains(name))
                list << name;
        return list;
    }
    QStringList warnings() const { return names().filter(QStringLiteral("warning ")); }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_names.clear();
    }

public slots:
    void record()
    {
        const QMetaMethod signal = sender()->metaObject()->method(senderSignalIndex());
        append(QString::fromLatin1(signal.name()));
    }

private:
    void append(const QString &name)
    {
        QMutexLocker lock(&m_mutex);
        m_names.append(name);
    }

    mutable QMutex m_mutex;
    QStringList m_names;
};

// The factory configuration of a model ("OriginalFile/Config0.json"), from which the default
// configuration is made.
inline bool writeFactoryConfig(int type)
{
    return JsonHandle::setMouseCommonStruct(makeFactoryProfile(type), type, 0);
}

// One controller on a virtual bench, in the test's thread unless moved (the store is made in
// the test's thread).
struct ControllerBench
{
    VirtualBench bench;
    AppDirFixture appDir;
    RecordingEventSink events;
    MouseConfigControl *store = MouseConfigControl::instance();
    DCDataHandle dc;
    SignalOrder order{&dc};
    QSignalSpy openResult{&dc, &DCDataHandle::sig_OpenDeviceResult};
    std::shared_ptr<VirtualDevice> device;

    QVariantList lastOpenResult() const { return openResult.isEmpty() ? QVariantList() : openResult.last(); }
    // Plugs `name`, writes its model's factory configuration and opens it; the open result.
    QVariantList open(const QString &name, USHORT pid, int type)
    {
        device = bench.backend.plug(name);
        writeFactoryConfig(type);
        dc.slot_OpenDevice(pid, VendorIds::SupportedMice);
        return lastOpenResult();
    }
    // What the main window does after an open: select the default configuration and load it
    // into the mouse. Its id.
    int selectDefaultConfig()
    {
        const int id = getConfigIdByName(currentMouseType, QStringLiteral("AFile/ConfigJsonFile"),
                                         QStringLiteral("默认配置"));
        store->selectConfigById(id, false);
        dc.slot_LoadLocalConfigFileAndWriteIntoMouse(id);
        return id;
    }
};

inline QVariantList result(bool ok, int type, bool wireless)
{
    return QVariantList{ok, type, wireless};
}
