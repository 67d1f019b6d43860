#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box and question of the program goes through this object, so that a test can
// answer it without a person. Production shows the real dialogs; a test installs its own.
class Dialogs
{
public:
    virtual ~Dialogs();

    // A modal message with only an OK button and no icon.
    virtual void message(QWidget *parent, const QString &text, const QString &title) = 0;

    // A modal question with a question icon; returns the button chosen.
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &text,
                                                 const QString &title,
                                                 QMessageBox::StandardButtons buttons)
        = 0;

    // The dialogs in use now; the real ones unless a test installed others.
    static Dialogs &current();
    // Installs `dialogs` (not owned); nullptr goes back to the real dialogs.
    static void install(Dialogs *dialogs);
};

// The real dialogs, shown to the user.
class WidgetDialogs : public Dialogs
{
public:
    void message(QWidget *parent, const QString &text, const QString &title) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &text, const QString &title,
                                         QMessageBox::StandardButtons buttons) override;
};

// The application title, the title of every message box that names none of its own.
inline const QString applicationTitle = QStringLiteral("Kanelogica");

// A calculator's message: OK only, no icon, the application title.
void showMessage(QWidget *parent, const QString &text);
