/*
 * Downloads a shared configuration into the connected model's configurations, asking for another
 * name through a modal dialog when the name is taken locally. The dialog shows a tip with the name
 * selected. OK trims the name; an empty, too long or still taken name replaces the tip and keeps
 * the dialog open, while a free name is set on the item and downloaded.
 */
#include "share/GSMDialogConfigDownload.h"

#include "profile/DebugLog.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"

#include "ui_GSMDialogConfigDownload.h"

#include <QCoreApplication>

namespace {

const QString ConfigSub = QStringLiteral("AFile/ConfigJsonFile");
constexpr int MaxNewNameLength = 8;

bool isLocalConfigName(const QString &name)
{
    return isConfigNameExists(name, MouseConfigControl::instance()->getMouseType(), ConfigSub);
}

QString takenNameTips()
{
    return QCoreApplication::translate("GSMDialogConfigDownload", "配置名重复,请修改配置名称。");
}

} // namespace

void downloadSharedConfigOrAskName(const TransferModel &model, QWidget *parent)
{
    // A free name is downloaded at once, passing an empty new name.
    if (!isLocalConfigName(model.configName)) {
        MouseConfigControl::instance()->downloadSharedConfig(model, QString());
        return;
    }
    debugLog(QStringLiteral("文件已经存在 ") + model.configName);
    execAndRelease(new GSMDialogConfigDownload(model, parent));
}

GSMDialogConfigDownload::GSMDialogConfigDownload(TransferModel model, QWidget *parent)
    : GSMDialogBase(parent)
    , ui(new Ui::GSMDialogConfigDownload)
    , m_tips(takenNameTips())
{
    ui->setupUi(this);
    finishSetup(model);
}

GSMDialogConfigDownload::~GSMDialogConfigDownload()
{
    debugLog(QStringLiteral("~GSMDialogConfigDownload()"));
}

void GSMDialogConfigDownload::updateUI()
{
    ui->mTips->setText(m_tips);
    ui->mConfigName->setText(m_model.configName);
    ui->mConfigName->selectAll();
}

// Changing the tip rebuilds the whole form, so the field goes back to the item's held name and is
// selected again.
void GSMDialogConfigDownload::refuse(const QString &tips)
{
    m_tips = tips;
    updateUI();
}

void GSMDialogConfigDownload::on_mBtnCancel_clicked()
{
    close();
}

void GSMDialogConfigDownload::on_mBtnOK_clicked()
{
    const QString name = ui->mConfigName->text().trimmed();
    if (name.isEmpty()) {
        refuse(tr("名称不能为空"));
        return;
    }
    // Up to 8 trimmed characters pass here, fewer than the 15 that checkConfigName allows.
    if (name.length() > MaxNewNameLength) {
        refuse(tr("名称长度过长"));
        return;
    }
    if (isLocalConfigName(name)) {
        debugLog(QStringLiteral("文件已经存在 ") + name);
        ui->mConfigName->setFocus();
        refuse(takenNameTips());
        return;
    }
    m_model.configName = name;
    MouseConfigControl::instance()->downloadSharedConfig(m_model, name);
    close();
}
