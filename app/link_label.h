#pragma once
// The web link of the start page: a label that takes the keyboard focus, shows it with a frame
// and is a link to a screen reader.
#include <QLabel>

namespace app {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    // A screen reader's "press" on the link.
    void Activated();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace app
