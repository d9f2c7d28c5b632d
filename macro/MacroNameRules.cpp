/*
 * Provides helpers for renaming a macro in place and for reading and rewriting the "Name" field of
 * its JSON file. Reading goes through one helper that opens the file, parses it and checks for
 * "Name", so readMacroName and writeMacroName fail in the same cases. Writing reads the whole
 * object first and replaces only that key, so the other keys are written back unchanged.
 */
#include "macro/MacroNameRules.h"

#include "macro/KMacroTreeWidgetItem.h"
#include "profile/FileHelpers.h"
#include "share/GSMWidgetTipsCtl.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLineEdit>

namespace {

const QString KeyName = QStringLiteral("Name");

// The file's JSON object; false (and logged) when it cannot be read as one.
bool readMacroObject(const QString &file, QJsonObject &object)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        qDebug() << "could't open projects json" << file;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    // Both a parse error and valid JSON that is not an object, such as an array, fail here.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qDebug() << "json error!" << file << error.errorString();
        return false;
    }
    object = doc.object();
    if (!object.contains(KeyName)) {
        qDebug() << "readMacroName: no Name in" << file;
        return false;
    }
    return true;
}

} // namespace

void beginNameEdit(QLineEdit *field)
{
    field->setEnabled(true);
    field->setFocus();
    field->selectAll();
}

void limitNameLength(QLineEdit *field, const QString &text)
{
    // Only typing is limited: a longer name read from a file is shown whole.
    if (field->isEnabled() && text.size() > MaxMacroNameLength)
        field->setText(text.left(MaxMacroNameLength));
}

bool isNameTooLong(const QString &text)
{
    // Trimmed, so leading and trailing spaces do not count toward the limit; only inner characters
    // and spaces do.
    return text.trimmed().size() > MaxMacroNameLength;
}

void refuseLongName(QLineEdit *field, const QString &oldName)
{
    field->setText(oldName);
    GSMWidgetTipsCtl::instance().showTips(QObject::tr("名称长度超长"), GSMDialogTipsSuccess, 2000);
}

QString plainToolTip(const QString &text)
{
    // The text is escaped and wrapped in a paragraph, so Qt reads it as rich text and shows the
    // characters literally. The pre white-space keeps runs of spaces and stops wrapping.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped()
           + QStringLiteral("</p>");
}

QString readMacroName(const QString &file)
{
    QJsonObject object;
    if (!readMacroObject(file, object))
        return QString();
    return object.value(KeyName).toString();
}

bool writeMacroName(const QString &file, const QString &name)
{
    // A file that cannot be read is not renamed, and says so.
    QJsonObject object;
    if (!readMacroObject(file, object))
        return false;
    object.insert(KeyName, name);
    return writeFile(QFileInfo(file), QJsonDocument(object).toJson(QJsonDocument::Indented), true);
}
