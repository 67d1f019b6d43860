/*
 * Reads values through a Registry object and uses them to start the system information tool with a
 * ProgramLauncher. GetKeyValue opens a key, queries one value, turns a string or a 32-bit number
 * into text, and closes the key again on every path once it has opened. StartSysInfo tries two
 * keys in turn and shows a message when neither leads to a tool that starts.
 */
#include "app/sysinfo.h"

#include "app/programlauncher.h"
#include "widgets/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace SysInfo {

bool GetKeyValue(Registry &registry, Registry::Root root, const QString &keyName,
                 const QString &valueName, QString &value)
{
    // Names and strings are in the system's code page, as the system's functions take them.
    Registry::Key key = 0;
    if (!registry.openKey(root, keyName.toLocal8Bit(), keyAccess, key)) {
        value.clear();
        return false;
    }
    quint32 type = 0;
    QByteArray data;
    if (!registry.queryValue(key, valueName.toLocal8Bit(), type, data, valueCapacity)) {
        value.clear();
        registry.closeKey(key);
        return false;
    }
    // Nothing past valueCapacity bytes is decoded, however much queryValue handed back.
    data.truncate(valueCapacity);

    if (type == Registry::String) {
        const qsizetype end = data.indexOf('\0');
        value = QString::fromLocal8Bit(end < 0 ? data : data.left(end));
    } else if (type == Registry::Number32) {
        // The number's four bytes, lowest first; a shorter value is read as if zero-filled.
        QByteArray bytes = data.left(4);
        // Example: the two bytes 2A 01 are padded to 2A 01 00 00 and read as 298.
        bytes.append(4 - bytes.size(), '\0');
        value = QString::number(qFromLittleEndian<quint32>(bytes.constData()));
    }
    registry.closeKey(key);
    return true;
}

bool StartSysInfo(Registry &registry, ProgramLauncher &launcher, QWidget *parent)
{
    QString path;
    if (GetKeyValue(registry, Registry::LocalMachine,
                    u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_qs, u"PATH"_qs, path)) {
        // When this key reads but the tool fails to start, the second key is not tried; the
        // message follows.
        if (launcher.start(path))
            return true;
    } else if (GetKeyValue(registry, Registry::LocalMachine,
                           u"SOFTWARE\\Microsoft\\Shared Tools Location"_qs, u"MSINFO"_qs, path)) {
        // The second key names only a folder, so the tool's file name is joined to it, and that
        // file must exist before it is started.
        const QString tool = QDir(path).filePath(u"MSINFO32.EXE"_qs);
        if (QFileInfo(tool).isFile() && launcher.start(tool))
            return true;
    }
    showMessage(parent, unavailableMessage);
    return false;
}

} // namespace SysInfo
