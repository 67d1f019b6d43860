#pragma once

#include "app/registry.h"

#include <QList>
#include <QMap>
#include <QPair>

// A registry held in memory: keys with named values of a type and bytes. Records how keys were
// opened and which are still open, and which keys were asked for.
class FakeRegistry : public Registry
{
public:
    struct Value
    {
        quint32 type = 0;
        QByteArray data;
    };

    void setValue(Root root, const QByteArray &key, const QByteArray &name, quint32 type,
                  const QByteArray &data)
    {
        m_keys[{root, key}][name] = Value{type, data};
    }
    void addKey(Root root, const QByteArray &key) { m_keys[{root, key}]; }

    bool openKey(Root root, const QByteArray &subKey, quint32 access, Key &key) override
    {
        asked.append(subKey);
        accesses.append(access);
        const auto found = m_keys.constFind({root, subKey});
        if (found == m_keys.constEnd()) {
            key = 0;
            return false;
        }
        key = ++m_lastKey;
        m_open.insert(key, {root, subKey});
        return true;
    }

    bool queryValue(Key key, const QByteArray &name, quint32 &type, QByteArray &data,
                    int capacity) override
    {
        const auto open = m_open.constFind(key);
        if (open == m_open.constEnd())
            return false;
        const auto values = m_keys.value(*open);
        const auto value = values.constFind(name);
        if (value == values.constEnd() || value->data.size() > capacity)
            return false;
        type = value->type;
        data = value->data;
        return true;
    }

    void closeKey(Key key) override { m_open.remove(key); }

    int openKeys() const { return int(m_open.size()); }

    QList<QByteArray> asked; // keys asked for, in order
    QList<quint32> accesses; // the access rights of each
private:
    QMap<QPair<Root, QByteArray>, QMap<QByteArray, Value>> m_keys;
    QMap<Key, QPair<Root, QByteArray>> m_open;
    Key m_lastKey = 0;
};
