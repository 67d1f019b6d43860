#pragma once

#include "stock/feesettingsdialog.h"

#include <QObject>
#include <QPointer>

#include <functional>

class RecordNavigator;

// The life cycle of a stock window's fee settings dialog. The dialog is made, filled and centred
// when it is first asked for; asked for again while it is open, it comes to the front without
// being filled again. When the window's navigator moves to another record, an open dialog is
// filled again from the record now current, so that it never writes one record's settings into
// another. It closes together with its window.
class FeeSettingsKeeper : public QObject
{
    Q_OBJECT

public:
    // `make` builds the dialog (filled) when it is first asked for.
    FeeSettingsKeeper(RecordNavigator *navigator, std::function<FeeSettingsDialog *()> make);
    ~FeeSettingsKeeper() override; // an open dialog goes with it

    void open();
    // For the window's close: the dialog's OK would have no window to write into.
    void close();

    FeeSettingsDialog *dialog() const { return m_dialog; }

private:
    std::function<FeeSettingsDialog *()> m_make;
    QPointer<FeeSettingsDialog> m_dialog;
};
