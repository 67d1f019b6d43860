#pragma once

#include <QByteArray>
#include <QtGlobal>

// The system's registry of settings, reached the way the system's own functions reach it: open a
// key under a root, read one named value of it, close the key. Names and string values are bytes
// in the system's code page. The system information lookup reads through this, so that a test
// can stand a registry of its own in its place.
class Registry
{
public:
    // The predefined roots, by the system's own handle values.
    enum Root : quint32 {
        ClassesRoot = 0x80000000,
        CurrentUser = 0x80000001,
        LocalMachine = 0x80000002,
        Users = 0x80000003,
    };

    // Kinds of value.
    enum ValueType : quint32 {
        String = 1,
        Number32 = 4,
    };

    // An open key; 0 is none.
    using Key = quintptr;

    virtual ~Registry();

    // Opens `subKey` under `root` with the access rights `access`; false when the key is missing
    // or may not be opened so.
    virtual bool openKey(Root root, const QByteArray &subKey, quint32 access, Key &key) = 0;

    // Reads the value `name` of an open key: its type and at most `capacity` bytes of its data
    // (a string with its closing zero). False when there is no such value or when it does not
    // fit in `capacity` bytes.
    virtual bool queryValue(Key key, const QByteArray &name, quint32 &type, QByteArray &data,
                            int capacity)
        = 0;

    virtual void closeKey(Key key) = 0;
};
