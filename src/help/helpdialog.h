#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class HelpViewer;
class QWidget;

// The main window's help service: it is given a help file and a help command, and shows the
// help file in the program's help viewer. The viewer's window is made on first use and kept.
class HelpDialog : public QObject
{
    Q_OBJECT

public:
    // The command that opens the help file at its help topics, its table of contents.
    static constexpr int helpFinder = 11;

    explicit HelpDialog(QWidget *owner);
    ~HelpDialog() override;

    void setHelpFile(const QString &path) { m_helpFile = path; }
    QString helpFile() const { return m_helpFile; }
    void setHelpCommand(int command) { m_helpCommand = command; }
    int helpCommand() const { return m_helpCommand; }

    // Runs the help command on the help file. A file that cannot be shown is reported by the
    // viewer itself.
    void showHelp();

    // The viewer's window, or nullptr before the first help command.
    HelpViewer *viewer() const;

private:
    QWidget *m_owner = nullptr;
    QString m_helpFile;
    int m_helpCommand = helpFinder;
    QPointer<HelpViewer> m_viewer;
};
