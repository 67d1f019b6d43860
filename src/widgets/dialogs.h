#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

// What an open or save dialog shows: its title, the file name it proposes (a full path or a
// bare name) and its filter, written as description and pattern joined by a bar
// ("リッチテキストファイル (*.rtf)|*.rtf"; several pairs follow one another, bar-separated). The
// filter index counts from 1.
struct FileDialogSettings
{
    QString title;
    QString fileName;
    QString filter;
    int filterIndex = 1;
};

// The print dialog's title and flags: 1 presets the selection as the range, 2 presets a page
// range, 4 offers no selection, 8 offers no page range. Other bits ask nothing of the dialog.
struct PrintDialogSettings
{
    QString title;
    int flags = 0;
};

// The font dialog's flags and the font and colour it starts from; on OK it holds the choice.
// Flags: 1 screen fonts, 2 printer fonts, 256 the effects (strike-out, underline and colour).
// An invalid colour is the automatic text colour.
struct FontDialogSettings
{
    int flags = 0;
    QFont font;
    QColor colour;
};

// A choice of one among several: the dialog's title, the text above the list, the options in
// their order and the one proposed (an index into `options`).
struct ChoiceDialogSettings
{
    QString title;
    QString text;
    QStringList options;
    int proposed = 0;
};

// A progress dialog: its title, the text above the bar, the caption of the button that stops
// the work, and the objectName the dialog carries.
struct ProgressDialogSettings
{
    QString title;
    QString text;
    QString cancelText = QStringLiteral("中止");
    QString objectName;
};

// The progress of a long piece of work, shown while it runs and closed when the object goes.
class WorkProgress
{
public:
    virtual ~WorkProgress();
    // Shows `done` of `total`; false once the user asked to stop.
    virtual bool step(qint64 done, qint64 total) = 0;
};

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

    // The same question with `defaultButton` as the button that Enter presses.
    virtual QMessageBox::StandardButton
    questionWithDefault(QWidget *parent, const QString &text, const QString &title,
                        QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton);

    // The open and save dialogs: the full path of the chosen file, or an empty text when the
    // user cancelled. These and the two below cancel unless a subclass shows a dialog.
    virtual QString openFileName(QWidget *parent, const FileDialogSettings &settings);
    virtual QString saveFileName(QWidget *parent, const FileDialogSettings &settings);
    // The print dialog on `printer`, which keeps what the user chose; false when cancelled.
    virtual bool printDialog(QWidget *parent, const PrintDialogSettings &settings,
                             QPrinter *printer);
    // The font dialog; on OK `settings` takes the chosen font and colour. False when cancelled,
    // with `settings` as they were.
    virtual bool fontDialog(QWidget *parent, FontDialogSettings &settings);
    // A colour chosen starting from `initial`; an invalid colour when the user cancelled.
    virtual QColor colourDialog(QWidget *parent, const QColor &initial);
    // A choice among `settings.options`: the index chosen, or -1 when the user cancelled.
    virtual int choice(QWidget *parent, const ChoiceDialogSettings &settings);
    // A progress dialog for work about to start; unless a subclass shows one, the work runs
    // to its end unseen.
    virtual std::unique_ptr<WorkProgress> progress(QWidget *parent,
                                                   const ProgressDialogSettings &settings);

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
    QMessageBox::StandardButton
    questionWithDefault(QWidget *parent, const QString &text, const QString &title,
                        QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *parent, const FileDialogSettings &settings) override;
    QString saveFileName(QWidget *parent, const FileDialogSettings &settings) override;
    bool printDialog(QWidget *parent, const PrintDialogSettings &settings,
                     QPrinter *printer) override;
    bool fontDialog(QWidget *parent, FontDialogSettings &settings) override;
    QColor colourDialog(QWidget *parent, const QColor &initial) override;
    int choice(QWidget *parent, const ChoiceDialogSettings &settings) override;
    std::unique_ptr<WorkProgress> progress(QWidget *parent,
                                           const ProgressDialogSettings &settings) override;
};

// The application title, the title of every message box that names none of its own.
inline const QString applicationTitle = QStringLiteral("Kanelogica");

// A calculator's message: OK only, no icon, the application title.
void showMessage(QWidget *parent, const QString &text);
