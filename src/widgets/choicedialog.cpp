/*
 * Builds a choice dialog from ChoiceDialogSettings: a question label, then one radio button per
 * option in an exclusive group whose ids are the option indexes, then OK and キャンセル, which accept
 * or reject. chosen reads the checked id after exec.
 */
#include "widgets/choicedialog.h"

#include "widgets/dialogs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ChoiceDialog::ChoiceDialog(const ChoiceDialogSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_options(new QButtonGroup(this))
{
    setObjectName(u"choiceDialog"_qs);
    setWindowTitle(settings.title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(settings.text, this);
    question->setObjectName(u"lblQuestion"_qs);
    layout->addWidget(question);
    for (qsizetype i = 0; i < settings.options.size(); ++i) {
        auto *option = new QRadioButton(settings.options[i], this);
        option->setObjectName(u"option%1"_qs.arg(i));
        option->setChecked(i == settings.proposed);
        m_options->addButton(option, int(i));
        layout->addWidget(option);
    }
    // A proposed index outside the options (e.g. -1) checks nothing in the loop, so the first
    // option is checked instead. With no options nothing is checked and chosen gives -1.
    if (!m_options->checkedButton() && m_options->button(0))
        m_options->button(0)->setChecked(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(u"OK"_qs, this);
    ok->setObjectName(u"cmdOK"_qs);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"キャンセル"_qs, this);
    cancel->setObjectName(u"cmdCancel"_qs);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog keeps its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (QAbstractButton *checked = m_options->checkedButton())
        checked->setFocus();
}

int ChoiceDialog::chosen() const
{
    return m_options->checkedId();
}
