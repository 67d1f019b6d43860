#pragma once

#include <QDialog>

class EtchedLine;
class ProgramLauncher;
class QLabel;
class QPushButton;
class Registry;

// The about box: the program's picture, title, version, a description and a warning notice,
// with a button that starts the system's information tool. A fixed dialog, shown modally over
// the main window and centred on it.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    // `registry` and `launcher` find and start the system information tool; both must outlive
    // the box.
    frmAbout(Registry &registry, ProgramLauncher &launcher, QWidget *owner);

    // "ﾊﾞｰｼﾞｮﾝ " and the three numbers with points between them, each in plain digits.
    static QString versionText(int major, int minor, int revision);

    // Starts the system information tool, or tells the user that it cannot be used.
    void StartSysInfo();

    QWidget *Image1 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    EtchedLine *Line1 = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;

private:
    void load();
    void layOut();
    QLabel *addLabel(const QString &name, const QString &text);

    Registry &m_registry;
    ProgramLauncher &m_launcher;
};
