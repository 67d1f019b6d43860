#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QMenuBar;

// The main window's menu bar, wrapped onto as many rows as the window's width needs, so that
// every menu stays in sight and reachable by its access key however narrow the window is.
// Each row is a menu bar of its own; the menus are spread over the rows in their order.
class MenuBarRows : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarRows(QWidget *parent = nullptr);

    // The bar the menus are first added to; they are then spread over the rows.
    QMenuBar *firstRow() const { return m_rows.first(); }
    QList<QMenuBar *> rows() const { return m_rows; }
    // Every menu, in order, whichever row it stands in.
    QList<QAction *> menuActions() const { return m_menus; }

    // Takes the menus the first row holds now as the menus to spread.
    void takeMenus();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // How the menus fall into rows at `width`: the index of the first menu of each row.
    QList<int> rowStarts(int width) const;
    void measure();
    void spread(int width);
    int rowHeight() const;

    QList<QMenuBar *> m_rows;
    QMenuBar *m_probe;
    QList<QAction *> m_menus;
    QList<int> m_widths;
    int m_overhead = 0;
    QList<int> m_currentStarts;
};
