#pragma once
// The "RUN" page: start/stop, the "Delay" slider, line marking, the program menu switch, the
// output window and the switch for the character display's window. The run control connects to
// these controls; the page only lays them out.
#include "editor/virtual_display_widget.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

namespace editor {

class RunPage : public QWidget {
    Q_OBJECT
public:
    explicit RunPage(QWidget* parent = nullptr);

    QPushButton* ButtonRUN;  // "&Start"; reads "&Stop" exactly while a program runs
    QSlider* Slider1;        // 0 to 7, position 5: the index into the tick intervals
    QCheckBox* CheckBox2p;   // "Markier&t": mark executed lines
    QCheckBox* CheckBoxMenu; // "Men&ü": shows the program main menu
    QPlainTextEdit* Memo1p;  // output window of "Schreibe"
    // "LCD-&Anzeige" shows and hides the character display as a small window of its own, so
    // the output window keeps its width.
    QPushButton* ButtonLCD;
    VirtualDisplayWidget* LcdDisplay;
};

} // namespace editor
