#pragma once
// The captions of a QTabWidget as buttons that wrap into as many rows as the width needs, in
// place of the widget's own tab bar. A single-row tab bar hides a dozen statement pages behind
// scroll arrows at the window's default width; wrapped, every page stays one click (or Tab and
// the arrow keys) away at any width.
#include <QWidget>
#include <vector>

class QAbstractButton;
class QTabWidget;

namespace editor {

class TabRows : public QWidget {
    Q_OBJECT
public:
    // Takes the captions of the pages already added to tabs and follows its current page.
    explicit TabRows(QTabWidget* tabs, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the buttons in rows of the given width; returns the height used.
    int Arrange(int width, bool place) const;
    void ShowCurrent(int index);

    QTabWidget* tabs_;
    std::vector<QAbstractButton*> buttons_;
    int rowsHeight_ = 0; // for the current width; 0 until the first resize
};

// A QTabWidget under its wrapping captions, as one widget to put where the tab widget went.
QWidget* WithTabRows(QTabWidget* tabs, QWidget* parent);

} // namespace editor
