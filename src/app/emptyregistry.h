#pragma once

#include "app/registry.h"

// The registry of a system that has none: no key can be opened. This is the registry of the
// program on Linux, where the system information tool does not exist either.
class EmptyRegistry : public Registry
{
public:
    bool openKey(Root root, const QByteArray &subKey, quint32 access, Key &key) override;
    bool queryValue(Key key, const QByteArray &name, quint32 &type, QByteArray &data,
                    int capacity) override;
    void closeKey(Key key) override;
};
