#include "run_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace editor {

RunPage::RunPage(QWidget* parent)
    : QWidget(parent), ButtonRUN(new QPushButton(QStringLiteral("&Start"), this)),
      Slider1(new QSlider(Qt::Vertical, this)),
      CheckBox2p(new QCheckBox(QStringLiteral("Markier&t"), this)),
      CheckBoxMenu(new QCheckBox(QStringLiteral("Men&ü"), this)), Memo1p(new QPlainTextEdit(this)),
      ButtonLCD(new QPushButton(QStringLiteral("LCD-&Anzeige"), this)),
      LcdDisplay(new VirtualDisplayWidget(this)) {
    setObjectName("TabSheetRUN");
    ButtonRUN->setObjectName("ButtonRUN");
    Slider1->setObjectName("Slider1");
    CheckBox2p->setObjectName("CheckBox2p");
    CheckBoxMenu->setObjectName("CheckBoxMenu");
    Memo1p->setObjectName("Memo1p");

    Slider1->setRange(0, 7);
    Slider1->setValue(5);
    Slider1->setPageStep(1);
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setTickInterval(1);
    Slider1->setInvertedAppearance(true); // position 0, the fastest, at the top
    CheckBox2p->setChecked(true);
    Memo1p->setReadOnly(true);
    Memo1p->setLineWrapMode(QPlainTextEdit::NoWrap);
    Slider1->setAccessibleName(QStringLiteral("Delay"));
    Memo1p->setAccessibleName(QStringLiteral("Ausgabefenster"));
    // Nothing is typed into the output window, so Tab goes on to the next control.
    Memo1p->setTabChangesFocus(true);
    ButtonLCD->setObjectName("ButtonLCD");
    ButtonLCD->setCheckable(true);
    ButtonLCD->setToolTip(QStringLiteral("Zeigt die LCD-Anzeige in einem kleinen Fenster"));
    LcdDisplay->setWindowFlag(Qt::Tool);
    connect(ButtonLCD, &QPushButton::toggled, LcdDisplay,
            [this](bool on) { on ? LcdDisplay->ShowBeside(*this) : LcdDisplay->hide(); });
    connect(LcdDisplay, &VirtualDisplayWidget::VisibilityChanged, ButtonLCD,
            &QPushButton::setChecked);
    setTabOrder(Slider1, ButtonLCD); // the keyboard follows the button's place on the page
    setTabOrder(ButtonLCD, CheckBox2p);

    // The column is as wide as at the window's first size, and wider where a zoomed font needs
    // more, so no caption is cut.
    auto* left = new QWidget(this);
    left->setMinimumWidth(136);
    left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* controls = new QVBoxLayout(left);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(ButtonRUN);
    auto* sliderRow = new QHBoxLayout;
    // The display's button sits under "Delay", beside the slider, where the slider's height
    // leaves room; a row of its own would squeeze the slider at the window's first size.
    auto* besideSlider = new QVBoxLayout;
    auto* delay = new QLabel(QStringLiteral("Delay"), left);
    delay->setBuddy(Slider1);
    besideSlider->addWidget(delay);
    besideSlider->addStretch(1);
    besideSlider->addWidget(ButtonLCD);
    sliderRow->addLayout(besideSlider, 1);
    sliderRow->addWidget(Slider1);
    controls->addLayout(sliderRow, 1);
    controls->addWidget(CheckBox2p);
    controls->addWidget(CheckBoxMenu);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(Memo1p, 1);
}

} // namespace editor
