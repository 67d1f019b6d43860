/*
 * Implements a registry where every openKey and queryValue call fails and closeKey does nothing.
 */
#include "app/emptyregistry.h"

bool EmptyRegistry::openKey(Root, const QByteArray &, quint32, Key &key)
{
    key = 0;
    return false;
}

bool EmptyRegistry::queryValue(Key, const QByteArray &, quint32 &, QByteArray &, int)
{
    return false;
}

void EmptyRegistry::closeKey(Key) {}
