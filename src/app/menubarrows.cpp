/*
 * Wraps the menus of one menu bar over as many stacked rows as the widget's width needs. A hidden
 * probe bar holds every menu on one very wide line, so measure() can read each menu's width.
 * rowStarts() then breaks the menus into rows greedily for a given width. spread() moves the
 * actions into that many row bars and hides the rows it doesn't need. Resizes, font changes and
 * style changes rerun this, and heightForWidth() lets the layout give each row its height.
 */
#include "app/menubarrows.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

QMenuBar *makeRow(QWidget *parent)
{
    auto *row = new QMenuBar(parent);
    // A native menu bar could leave the window on platforms with a global menu bar; each row must
    // stay a widget in the layout.
    row->setNativeMenuBar(false);
    return row;
}

} // namespace

MenuBarRows::MenuBarRows(QWidget *parent)
    : QWidget(parent)
    , m_probe(makeRow(this))
{
    setObjectName(u"menuBarRows"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_rows.append(makeRow(this));
    layout->addWidget(m_rows.first());
    // The probe only measures the menus' widths; it is never shown.
    m_probe->hide();
    // Keeps the probe off the screen even though it is laid out and sized.
    m_probe->setAttribute(Qt::WA_DontShowOnScreen);
    // The height is fixed from sizeHint and heightForWidth, never stretched by the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Call after all menus have been added to firstRow(); until then spread() does nothing, since
// m_menus is empty.
void MenuBarRows::takeMenus()
{
    m_menus = m_rows.first()->actions();
    measure();
    spread(width());
}

void MenuBarRows::measure()
{
    const QList<QAction *> old = m_probe->actions();
    for (QAction *menu : old)
        m_probe->removeAction(menu);
    m_probe->addActions(m_menus);
    // A very wide probe puts every menu on one line, so actionGeometry returns a real box for
    // each.
    m_probe->resize(100000, m_probe->sizeHint().height());

    m_widths.clear();
    int left = -1;
    int right = 0;
    for (QAction *menu : std::as_const(m_menus)) {
        const QRect box = m_probe->actionGeometry(menu);
        if (left < 0)
            left = box.left();
        m_widths.append(box.width());
        right = box.right() + 1;
    }
    // Spacing between the items and the bar's margins: whatever the probe's layout adds.
    int itemsWidth = 0;
    for (int w : std::as_const(m_widths))
        itemsWidth += w;
    // Example: three menus, left 2, right 122, boxes 30, 40 and 40 wide give spacing (120 - 110) /
    // 2 = 5. The widths become 35, 45 and 45.
    const int spacing
        = m_menus.size() > 1 ? (right - qMax(left, 0) - itemsWidth) / int(m_menus.size() - 1) : 0;
    for (int &w : m_widths)
        w += spacing;
    // Left and right margins, and a little room so a row never needs its overflow button.
    m_overhead = 2 * qMax(left, 0) + 6;
}

QList<int> MenuBarRows::rowStarts(int width) const
{
    QList<int> starts;
    int used = 0;
    for (int i = 0; i < m_widths.size(); ++i) {
        // A row breaks only when it already holds a menu, so a menu wider than `width` still gets
        // a row of its own. Example: widths 35, 45, 45, overhead 10 and width 100 give starts {0,
        // 2}, because 80 + 45 + 10 > 100.
        if (starts.isEmpty() || (used + m_widths.at(i) + m_overhead > width && used > 0)) {
            starts.append(i);
            used = 0;
        }
        used += m_widths.at(i);
    }
    // With no menus there is still one row.
    if (starts.isEmpty())
        starts.append(0);
    return starts;
}

int MenuBarRows::rowHeight() const
{
    return m_rows.first()->sizeHint().height();
}

int MenuBarRows::heightForWidth(int width) const
{
    return int(rowStarts(width).size()) * rowHeight();
}

QSize MenuBarRows::sizeHint() const
{
    const QSize one = m_rows.first()->sizeHint();
    return QSize(one.width(), heightForWidth(width() > 0 ? width() : one.width()));
}

QSize MenuBarRows::minimumSizeHint() const
{
    return QSize(0, rowHeight());
}

void MenuBarRows::spread(int width)
{
    if (m_menus.isEmpty())
        return;
    const QList<int> starts = rowStarts(width);
    // Unchanged starts leave the rows alone, so an ordinary resize does not rebuild them.
    if (starts == m_currentStarts)
        return;
    m_currentStarts = starts;

    // Every row is emptied first, so the menus are refilled in order and each stands in exactly
    // one row.
    for (QMenuBar *row : std::as_const(m_rows)) {
        const QList<QAction *> held = row->actions();
        for (QAction *menu : held)
            row->removeAction(menu);
    }
    // Rows are only ever added, never deleted; rows beyond the count needed are hidden below.
    while (m_rows.size() < starts.size()) {
        m_rows.append(makeRow(this));
        layout()->addWidget(m_rows.last());
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        QMenuBar *row = m_rows.at(r);
        if (r >= starts.size()) {
            row->hide();
            continue;
        }
        const int end = r + 1 < starts.size() ? starts.at(r + 1) : int(m_menus.size());
        for (int i = starts.at(r); i < end; ++i)
            row->addAction(m_menus.at(i));
        row->show();
    }
    // Tells the layout to ask heightForWidth again, since the number of rows may have changed.
    updateGeometry();
}

void MenuBarRows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    spread(width());
}

void MenuBarRows::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measure();
        // Clearing the remembered starts forces spread() to refill the rows even when the breaks
        // fall in the same places.
        m_currentStarts.clear();
        spread(width());
    }
}
