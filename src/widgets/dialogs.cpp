/*
 * Routes the program's dialogs through one object. Dialogs::current returns the object last given
 * to install, or a static WidgetDialogs when none is installed; install(nullptr) goes back to it.
 * The base Dialogs methods shown open nothing and return a cancelled answer: an empty file name,
 * false, -1, an invalid colour or a progress that never stops the work. WidgetDialogs overrides
 * them with real Qt dialogs.
 */
#include "widgets/dialogs.h"

#include "widgets/choicedialog.h"
#include "widgets/fontcolourdialog.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QIcon>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace {

// Not owned; an installed object must stay alive while it is installed.
Dialogs *installed = nullptr;

// Some styles put pictures on the standard buttons (a check mark on OK); the program's
// message boxes show the button's text only.
void plainButtons(QMessageBox &box)
{
    for (QAbstractButton *button : box.buttons())
        button->setIcon(QIcon());
}

// Work that nobody watches: it runs to its end.
class UnseenProgress : public WorkProgress
{
public:
    bool step(qint64, qint64) override { return true; }
};

// A window-modal QProgressDialog that appears once the work has taken half a second.
class ShownProgress : public WorkProgress
{
public:
    ShownProgress(QWidget *parent, const ProgressDialogSettings &settings)
        : m_dialog(settings.text, settings.cancelText, 0, 0, parent)
    {
        m_dialog.setObjectName(settings.objectName);
        m_dialog.setWindowTitle(settings.title);
        m_dialog.setWindowModality(Qt::WindowModal);
        // Work that ends within half a second shows no dialog. With auto close and auto reset off,
        // reaching the maximum leaves the dialog as it is; only the destructor closes it.
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
    }
    ~ShownProgress() override { m_dialog.close(); }

    bool step(qint64 done, qint64 total) override
    {
        // The bar counts in ints; large totals are scaled down to thousandths.
        const int maximum = total > 1000000 ? 1000 : int(qMax<qint64>(total, 1));
        const int value = total > 1000000 ? int(done * 1000 / total) : int(qMin(done, total));
        m_dialog.setMaximum(maximum);
        m_dialog.setValue(qMin(value, maximum));
        // Returning false tells the worker that the user pressed cancel.
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

WorkProgress::~WorkProgress() = default;

Dialogs::~Dialogs() = default;

std::unique_ptr<WorkProgress> Dialogs::progress(QWidget *, const ProgressDialogSettings &)
{
    return std::make_unique<UnseenProgress>();
}

std::unique_ptr<WorkProgress> WidgetDialogs::progress(QWidget *parent,
                                                      const ProgressDialogSettings &settings)
{
    return std::make_unique<ShownProgress>(parent, settings);
}

Dialogs &Dialogs::current()
{
    // Built on first use and kept for the rest of the program.
    static WidgetDialogs real;
    return installed ? *installed : real;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed = dialogs;
}

void WidgetDialogs::message(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    plainButtons(box);
    box.exec();
}

QMessageBox::StandardButton WidgetDialogs::question(QWidget *parent, const QString &text,
                                                    const QString &title,
                                                    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    // The buttons speak the program's language.
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Yes, u"はい(&Y)"_qs},
        {QMessageBox::No, u"いいえ(&N)"_qs},
        {QMessageBox::Cancel, u"キャンセル"_qs},
    };
    for (const auto &[button, caption] : captions) {
        // Only the buttons the caller asked for exist, so the others are skipped.
        if (QAbstractButton *shown = box.button(button))
            shown->setText(caption);
    }
    plainButtons(box);
    // With standard buttons, exec returns the pressed button's value, so the cast gives that
    // button back.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showMessage(QWidget *parent, const QString &text)
{
    Dialogs::current().message(parent, text, applicationTitle);
}

QMessageBox::StandardButton Dialogs::questionWithDefault(QWidget *parent, const QString &text,
                                                         const QString &title,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton)
{
    // The base version drops the default button and asks the plain question.
    return question(parent, text, title, buttons);
}

QString Dialogs::openFileName(QWidget *, const FileDialogSettings &)
{
    return {};
}

QString Dialogs::saveFileName(QWidget *, const FileDialogSettings &)
{
    return {};
}

bool Dialogs::printDialog(QWidget *, const PrintDialogSettings &, QPrinter *)
{
    return false;
}

int Dialogs::choice(QWidget *, const ChoiceDialogSettings &)
{
    return -1;
}

bool Dialogs::fontDialog(QWidget *, FontDialogSettings &)
{
    return false;
}

QColor Dialogs::colourDialog(QWidget *, const QColor &)
{
    return {};
}

QMessageBox::StandardButton
WidgetDialogs::questionWithDefault(QWidget *parent, const QString &text, const QString &title,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    plainButtons(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

namespace {

// "description|pattern|description|pattern" as the name filters of a file dialog.
QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts go in description and pattern pairs, and a trailing unpaired part is dropped.
    // "Text|*.txt;*.log" gives "Text (*.txt *.log)", while "CSV (*.csv)|*.csv" stays as it is
    // because the description already holds "(*.csv)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString inParentheses = u"(%1)"_qs.arg(patterns);
        // The description usually names its patterns already.
        result.append(parts.at(i).contains(inParentheses)
                          ? parts.at(i)
                          : u"%1 %2"_qs.arg(parts.at(i), inParentheses));
    }
    return result;
}

QString fileName(QWidget *parent, const FileDialogSettings &settings, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, settings.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    const QStringList filters = nameFilters(settings.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; an index of 0 or one past the end selects the first filter.
        dialog.selectNameFilter(filters.value(settings.filterIndex - 1, filters.first()));
    }
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);
    // Cancel gives an empty name, the same answer as the base version.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString WidgetDialogs::openFileName(QWidget *parent, const FileDialogSettings &settings)
{
    return fileName(parent, settings, QFileDialog::AcceptOpen);
}

QString WidgetDialogs::saveFileName(QWidget *parent, const FileDialogSettings &settings)
{
    return fileName(parent, settings, QFileDialog::AcceptSave);
}

bool WidgetDialogs::printDialog(QWidget *parent, const PrintDialogSettings &settings,
                                QPrinter *printer)
{
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(settings.title);
    // As the code reads the flags: bit 4 removes the selection option and bit 8 the page-range
    // option. Bit 1 preselects the selection; otherwise bit 2 preselects a page range; otherwise
    // all pages are preselected.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !(settings.flags & 4));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, !(settings.flags & 8));
    if (settings.flags & 1)
        printer->setPrintRange(QPrinter::Selection);
    else if (settings.flags & 2)
        printer->setPrintRange(QPrinter::PageRange);
    else
        printer->setPrintRange(QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

bool WidgetDialogs::fontDialog(QWidget *parent, FontDialogSettings &settings)
{
    FontColourDialog dialog(settings, parent);
    // The settings change only on OK, so a cancel leaves the caller's font and colour as they
    // were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.font = dialog.selectedFont();
    settings.colour = dialog.selectedColour();
    return true;
}

QColor WidgetDialogs::colourDialog(QWidget *parent, const QColor &initial)
{
    // An invalid start colour opens the dialog on black; a cancelled dialog returns an invalid
    // colour.
    return QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::black), parent,
                                  u"文字色"_qs);
}

int WidgetDialogs::choice(QWidget *parent, const ChoiceDialogSettings &settings)
{
    ChoiceDialog dialog(settings, parent);
    // -1 on cancel, the same answer as the base version.
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
}
