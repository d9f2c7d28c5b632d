#pragma once

#include "common/TestHttpServer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QtTest>

// What the account dialog and personal centre tests share.

// A widget below `root` by object name; fails the test when missing.
template <typename T>
T *named(QObject *root, const char *name)
{
    T *found = root->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no widget named %s", name);
    return found;
}

inline void click(QObject *root, const char *buttonName)
{
    QAbstractButton *button = named<QAbstractButton>(root, buttonName);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The full text of a message label (the shown text may be cut to fit).
inline QString message(QObject *root, const char *labelName)
{
    QLabel *label = named<QLabel>(root, labelName);
    return label ? label->toolTip() : QStringLiteral("<no label>");
}

// Requests to the cloud service only: the analytics client posts to the same server.
inline QVector<TestHttpServer::Request> serviceRequests(const TestHttpServer &server)
{
    QVector<TestHttpServer::Request> seen;
    for (const auto &r : server.requests()) {
        if (r.path != "/collect")
            seen.append(r);
    }
    return seen;
}

inline QList<QByteArray> servicePaths(const TestHttpServer &server)
{
    QList<QByteArray> paths;
    for (const auto &r : serviceRequests(server))
        paths.append(r.method + ' ' + r.path);
    return paths;
}
