#pragma once

#include "profile/TransferModel.h"
#include "platform/WinTypes.h"
#include "profile/KeyEnums.h"
#include "profile/MouseCommonStruct.h"

#include <QList>
#include <QString>
#include <QWidget>

class ComputerParameterPage;
class CPIPage;
class DrawDialog;
class OLEDChooseWidget;
class QEvent;
class ShowMouseWidget;

namespace Ui {
class MainSettingWidget;
}

// Page 0 of the main window: on the left the DPI, computer parameter or OLED sub-page chosen
// by the selector above them, on the right the mouse picture or, with the OLED sub-page, the
// OLED picture editor. A container only: it relays the hosted pages' signals under its own
// names (the main window connects them to the device controller) and passes the device's
// values to the pages. It never talks to the device.
class MainSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MainSettingWidget(QWidget *parent = nullptr);
    ~MainSettingWidget() override;

    // After a mouse was opened: every hosted page takes the type, and the page returns to
    // the DPI sub-page and the mouse picture.
    void setMouseType(int mouseType);
    // The selected configuration, whose OLED picture the editor shows.
    void setMainSettingConfigNumber(QString configNumber);
    // A mouse release the main window caught while this page was current.
    void forwardMouseReleaseToCPIPage(QEvent *event);

    CPIPage *cpiPage() const { return m_cpiPage; }
    ComputerParameterPage *parameterPage() const { return m_parameterPage; }
    OLEDChooseWidget *oledChoosePage() const { return m_oledChoosePage; }
    DrawDialog *drawPage() const { return m_drawPage; }
    ShowMouseWidget *mousePage() const { return m_mousePage; }

signals:
    void sig_showKeySettingDialog(KeyEnumList key, MouseKeyStringState state, QString text);
    void sig_SetImageOnMouse(QString configNumber);
    void sig_ChangeCPIListValue(QList<DWORD> values, QList<BOOL> flags);
    void sig_ChangeUSBReportRate(int value);
    void sig_OLEDScreenParameter(int behaviour);
    void sig_OLEDScreenLightIntensity(int lightIntensity);
    void sig_ShareOLEDScreen(QString configNumber);
    void sig_ToSeePopularRecommendation(ItemType type = ItemTypeConfig);
    // The main window shows its loading overlay for a while; declared for that connection.
    void sig_AutoLoadingForAWhile();

public slots:
    void slot_SetUSBReportRateOnPage(int value);
    void slot_SetOLEDParameterOnPage(int pointer, int lightIntensity);
    void slot_SetCurrentDPIListValue(QList<DWORD> dwordList, QList<BOOL> stateList);
    void slot_RefreashMouseButtonDataList(QList<MouseKeyStateAndString> nodeList);

private slots:
    void showSettingSubPage(int buttonType);

private:
    Ui::MainSettingWidget *ui;
    CPIPage *m_cpiPage = nullptr;
    ComputerParameterPage *m_parameterPage = nullptr;
    OLEDChooseWidget *m_oledChoosePage = nullptr;
    DrawDialog *m_drawPage = nullptr;
    ShowMouseWidget *m_mousePage = nullptr;
};
