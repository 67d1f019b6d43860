#pragma once

#include "app/registry.h"

#include <QString>

class ProgramLauncher;
class QWidget;

// Finds the system information tool through the registry and starts it. Where the system has
// no registry or no such tool, the user is told that it cannot be used.
namespace SysInfo {

// Keys are opened for querying and setting values, creating, listing and watching sub-keys,
// creating links and reading their security.
inline constexpr quint32 keyAccess = 0x2003F;
// The most bytes of a value that are read.
inline constexpr int valueCapacity = 1024;

inline const QString unavailableMessage = QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");

// Reads the value `valueName` of the key `keyName` under `root` into `value`: a string as its
// text up to its first zero character, a 32-bit number as its decimal digits. A value of any
// other type leaves `value` as it was. When the key or the value cannot be read, `value`
// becomes empty and the answer is false.
bool GetKeyValue(Registry &registry, Registry::Root root, const QString &keyName,
                 const QString &valueName, QString &value);

// Starts the tool at the path that the registry gives, or at the tool's file in the folder that
// it gives as the shared tools' place. When neither leads to a tool that starts, shows the
// message that system information is not available, over `parent`. True when the tool started.
bool StartSysInfo(Registry &registry, ProgramLauncher &launcher, QWidget *parent);

} // namespace SysInfo
