#include "widgets/resultbox.h"

#include <QLineEdit>

namespace ResultBox {

void prepare(QLineEdit *box)
{
    box->setFocusPolicy(Qt::ClickFocus);
    // A text set by the program leaves the box unmodified; typing marks it modified before
    // textChanged arrives.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        if (!box->isModified())
            box->setCursorPosition(0);
    });
}

} // namespace ResultBox
