/*
 * Backs a diagnostic window. Refresh first fills the interface table from the HID enumeration on
 * the GUI thread. It then disables the button and runs dumpCorvoMouse on a throwaway QThread,
 * because that read waits on the device. The finished text is queued back to showDump on the
 * window's thread, which shows it and enables Refresh again. The dump finds the mouse the way the
 * program does, through a single presence check. It then reads the settings one by one through the
 * Corvo transport, writing "read failed" for each read that fails rather than stopping.
 */
#include "DeveloperWindow.h"

#include "platform/hid/HidTrace.h"
#include "device/common/KHID.h"
#include "device/corvo/USBDriver_Plover.h"
#include "device/presence/CheckDevice.h"
#include "platform/hid/MouseModelTable.h"
#include "platform/hid/VendorIds.h"
#include "profile/MouseType.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

int corvoTypeOfPid(uint pid)
{
    // A value above 0xFFFF cannot be a 16-bit product id and is not looked up. Unknown or
    // non-Corvo rows give 0, which the dump treats as no mouse.
    const MouseModelTable::Row *row = pid <= 0xFFFF ? MouseModelTable::byProductId(std::uint16_t(pid)) : nullptr;
    return row && row->family == MouseModelTable::Family::Corvo ? row->type : 0;
}

QString hexLines(const BYTE *bytes, int length, int perLine)
{
    QStringList lines;
    // With length 32 and perLine 16 there are two lines, at offsets 0 and 16. qMin shortens a
    // final partial chunk, so length 20 gives 16 bytes and then 4.
    for (int offset = 0; offset < length; offset += perLine)
        lines << QStringLiteral("  %1: ").arg(offset, 2, 10, QLatin1Char(' '))
                     + HidTrace::plainHex(bytes + offset, std::size_t(qMin(perLine, length - offset)));
    return lines.join(QLatin1Char('\n'));
}

// DPI of a table code, as the Corvo models count them.
int dpiOfCode(int type, int code)
{
    static const int ploverDpi[] = {250, 500, 750, 1000, 1250, 1500, 1750, 2000, 3000, 4000};
    // Plover codes 1 to 10 index the table, so code 9 gives 3000. Other models are linear, so code
    // 15 gives 1600. Any code out of range gives 0.
    if (type == MouseType_Plover)
        return code >= 1 && code <= 10 ? ploverDpi[code - 1] : 0;
    return code >= 1 && code <= 49 ? 100 + 100 * code : 0;
}

} // namespace

DeveloperWindow::DeveloperWindow(QWidget *parent)
    : QWidget(parent),
      m_interfaces(new QTableWidget(this)),
      m_dump(new QPlainTextEdit(this)),
      m_refresh(new QPushButton(QStringLiteral("Refresh"), this))
{
    setWindowTitle(QStringLiteral("CorvoDriver (developer view)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Present HID interfaces"), this));
    layout->addWidget(m_interfaces, 1);
    layout->addWidget(new QLabel(QStringLiteral("Connected Corvo mouse"), this));
    layout->addWidget(m_dump, 2);
    layout->addWidget(m_refresh);
    m_dump->setReadOnly(true);
    m_dump->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QStringList headers = {"Path", "Vendor", "Product", "Version", "Name", "Usage page", "Usage", "Feature bytes"};
    m_interfaces->setColumnCount(headers.size());
    m_interfaces->setHorizontalHeaderLabels(headers);
    m_interfaces->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_interfaces->verticalHeader()->hide();
    connect(m_refresh, &QPushButton::clicked, this, &DeveloperWindow::refresh);
    resize(900, 640);
}

void DeveloperWindow::refresh()
{
    listInterfaces();
    m_refresh->setEnabled(false);
    m_dump->setPlainText(QStringLiteral("Reading the mouse ..."));
    // The lambda runs on the reader thread. invokeMethod with this as context runs showDump on the
    // window's own thread.
    QThread *reader = QThread::create([this] {
        const QString text = dumpCorvoMouse();
        QMetaObject::invokeMethod(this, [this, text] { showDump(text); }, Qt::QueuedConnection);
    });
    // The thread object deletes itself once its run ends, so nothing has to hold it.
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start();
}

void DeveloperWindow::showDump(const QString &text)
{
    // An empty text is dumpCorvoMouse's sign that no Corvo mouse was found.
    m_dump->setPlainText(text.isEmpty() ? QStringLiteral("No Corvo mouse found.") : text);
    m_refresh->setEnabled(true);
}

void DeveloperWindow::listInterfaces()
{
    // Cleared first, so repeated refreshes do not add to the old rows.
    m_interfaces->setRowCount(0);
    KHID::enumerate([this](KHID::KHidDetail detail, bool &) {
        const int row = m_interfaces->rowCount();
        m_interfaces->insertRow(row);
        const QStringList cells = {
            detail.path,
            QStringLiteral("%1").arg(detail.vendorId, 4, 16, QLatin1Char('0')),
            QStringLiteral("%1").arg(detail.productId, 4, 16, QLatin1Char('0')),
            QStringLiteral("%1").arg(detail.versionNumber, 4, 16, QLatin1Char('0')),
            detail.product,
            QStringLiteral("%1").arg(detail.caps.usagePage, 4, 16, QLatin1Char('0')),
            QString::number(detail.caps.usage),
            QString::number(detail.caps.featureReportByteLength),
        };
        for (int column = 0; column < cells.size(); ++column)
            m_interfaces->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    });
    m_interfaces->resizeColumnsToContents();
}

QString DeveloperWindow::dumpCorvoMouse()
{
    // The presence check decides which mouse counts as connected, as it will for the program.
    CheckDevice check;
    // Stopping the timer leaves checkOnce as the only scan. The functor connection has no context
    // object, so it runs directly as sigFound is emitted, and pid stays 0 when no found signal
    // comes.
    check.stopTheTimer();
    uint pid = 0;
    QObject::connect(&check, &CheckDevice::sigFound, [&pid](bool found, uint productId, uint) {
        if (found)
            pid = productId;
    });
    check.checkOnce();
    const int type = corvoTypeOfPid(pid);
    if (type == 0)
        return QString();

    USBDriver_Plover driver;
    driver.SetPidVid(USHORT(pid), VendorIds::SupportedMice);
    QStringList out;
    out << QStringLiteral("Model: %1 (type %2, product id %3)").arg(getMouseModelName(type)).arg(type).arg(pid, 4, 16, QLatin1Char('0'));
    // The model line is still returned on failure, so the text is never empty for a detected
    // Corvo.
    if (!driver.FindHIDDevice())
        return out.join(QLatin1Char('\n')) + QStringLiteral("\nThe mouse could not be opened.");
    out << QStringLiteral("Firmware (HID version): %1").arg(driver.GetHidVersion(), 4, 16, QLatin1Char('0'));
    const auto failed = QStringLiteral("read failed");

    DWORD interval = 0;
    out << QStringLiteral("Report interval code: %1")
               .arg(driver.GetReportInterval(&interval) ? QString::number(interval) : failed);
    BYTE level = 0;
    out << QStringLiteral("Current DPI level: %1").arg(driver.GetCurrentDpiLevel(&level) ? QString::number(level) : failed);
    DWORD color = 0;
    // Red sits in the low byte, so 0x00332211 shows as 17, 34, 51.
    out << QStringLiteral("LED colour (R, G, B): %1")
               .arg(driver.GetLedColor(&color) ? QStringLiteral("%1, %2, %3").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF)
                                               : failed);
    BYTE mode = 0, first = 0, second = 0;
    out << QStringLiteral("LED effect (mode, p, q): %1")
               .arg(driver.GetLedEffect(&mode, &first, &second) ? QStringLiteral("%1, %2, %3").arg(mode).arg(first).arg(second) : failed);

    BYTE dpi[32] = {};
    if (driver.ReadDPITable(dpi, 32)) {
        out << QStringLiteral("DPI table:") << hexLines(dpi, 32, 16);
        QStringList levels;
        // Only the first 7 bytes of the 32-byte table are read as levels, and a 0 byte prints as
        // "off".
        for (int i = 0; i < 7; ++i)
            levels << (dpi[i] == 0 ? QStringLiteral("off") : QString::number(dpiOfCode(type, dpi[i])));
        out << QStringLiteral("  levels: ") + levels.join(QStringLiteral(", "));
    } else {
        out << QStringLiteral("DPI table: ") + failed;
    }
    BYTE keys[64] = {};
    if (driver.ReadKeyMatrix(keys, 64))
        out << QStringLiteral("Key table (16 entries of 4 bytes):") << hexLines(keys, 64, 16);
    else
        out << QStringLiteral("Key table: ") + failed;
    CorvoInfoRecord info;
    // On failure this line is left out; no "read failed" line is written for it.
    if (driver.ReadInfoBlocks(&info))
        out << QStringLiteral("Information: %1 %2 \"%3\" \"%4\"")
                   .arg(info.firstWord, 4, 16, QLatin1Char('0')).arg(info.secondWord, 4, 16, QLatin1Char('0'))
                   .arg(info.firstText, info.secondText);
    driver.UnInitDevice();
    return out.join(QLatin1Char('\n'));
}
