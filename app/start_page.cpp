/*
 * Builds the start page as one column of labels with a set-up button at the bottom, and opens the
 * product's web page from its link label. The link has two routes to Label10Click: the label's own
 * Activated signal, and an event filter on the label that turns a left-button release or a key
 * press into the same call. The theme's highlight colour is read while the page is being built.
 */
#include "start_page.h"

#include "link_label.h"
#include "system_colors.h"

#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace app {
namespace {

// A fixed text: it changes when edited here, not with each build.
constexpr const char* kBuildDate = "2022/08/19";

QLabel* CentredLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// Changes a copy of the label's palette and sets it back, which leaves the other roles as they
// were. The label then holds this colour itself, so a later theme change does not replace it.
void Colour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

QString VersionText() {
    // Keeps the first two space-separated fields, so "GCC 1.2.3 extra" becomes "GCC 1.2.3".
    const QString compiler = QStringLiteral("GCC " __VERSION__).section(' ', 0, 1);
    // One arg() call with all four values fills the places in a single pass, so a percent sign
    // inside a value is not taken for another place.
    return QStringLiteral("Version 1.8 (beta) - Multiplattform\n%1 - Qt %2 - %3 - OS %4-Linux")
        .arg(kBuildDate, QString::fromLatin1(qVersion()), compiler,
             QSysInfo::buildCpuArchitecture());
}

StartPage::StartPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheet1");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 16, 8, 8);
    column->setSpacing(6);

    Label3 = CentredLabel("Label3", "Trovela", this);
    QFont title("Arial");
    title.setBold(true);
    title.setItalic(true);
    title.setPixelSize(96);
    Label3->setFont(title);
    Colour(Label3, Highlight());

    Label11 = CentredLabel("Label11", "Amber Kite Edition", this);
    LabelVersion = CentredLabel("LabelVersion", QString(), this);

    const QUrl web(QString::fromLatin1(kProductWebPage));
    // The label shows just the host; the full address is in the tool tip and the accessible
    // description.
    Label10 = new LinkLabel(web.host(), this);
    Label10->setObjectName("Label10");
    Label10->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    connect(Label10, &LinkLabel::Activated, this, &StartPage::Label10Click);
    Label10->setCursor(Qt::PointingHandCursor);
    Label10->setToolTip(QStringLiteral("Trovela im Internet: %1").arg(web.toString()));
    QFont link = Label10->font();
    link.setUnderline(true);
    Label10->setFont(link);
    Colour(Label10, Highlight());
    // A link must work from the keyboard too: Tab reaches it, Return or Space opens it.
    Label10->setFocusPolicy(Qt::StrongFocus);
    Label10->setAccessibleName(QStringLiteral("Trovela im Internet"));
    Label10->setAccessibleDescription(web.toString());
    Label10->installEventFilter(this);

    Button3 = new QPushButton("&Arduino Uno R3 einmalig einrichten", this);
    Button3->setObjectName("Button3");

    column->addWidget(Label3);
    column->addWidget(Label11);
    column->addSpacing(10);
    column->addWidget(LabelVersion);
    column->addSpacing(10);
    column->addWidget(Label10);
    column->addStretch(1);
    column->addWidget(Button3);
}

// Returning true ends the event here, so the label does not handle the same release or key press
// as well. Mouse presses and other events go on to it as usual.
bool StartPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Label10) return QWidget::eventFilter(watched, event);
    const bool clicked = event->type() == QEvent::MouseButtonRelease &&
                         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    bool pressed = false;
    // The type is tested first because the cast to QKeyEvent is valid for key events only.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        pressed = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    }
    if (!clicked && !pressed) return QWidget::eventFilter(watched, event);
    Label10Click();
    return true;
}

void StartPage::Label10Click() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProductWebPage)));
}

} // namespace app
