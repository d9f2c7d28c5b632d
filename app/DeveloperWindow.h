#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// Until the main window exists: lists the present HID interfaces and dumps what a connected
// Corvo mouse holds, read through the Corvo transport.
class DeveloperWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DeveloperWindow(QWidget *parent = nullptr);

    // The text of a Corvo mouse's settings (empty when none is connected); runs the transport
    // with its real waits, so it belongs off the GUI thread.
    static QString dumpCorvoMouse();

public slots:
    void refresh();

private:
    void listInterfaces();
    void showDump(const QString &text);

    QTableWidget *m_interfaces;
    QPlainTextEdit *m_dump;
    QPushButton *m_refresh;
};
