// Every page as a screen reader and a keyboard user meet it: each control that takes input has
// a name, and each one that can take input now is reached by pressing Tab.
#include "window_fixture.h"

#include "app/start_page.h"
#include "editor/program_list_widget.h"
#include "editor/program_page.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <set>

namespace {

struct PageCase {
    const char* name;
    int page;                  // PageControl1
    int statementPage = -1;    // PageControl2, on the program page
    int conditionPage = -1;    // PageControl3 or PageControl4, on a block page
    const char* lab = "Sinus"; // where the lamps are switches, they are controls too
};

void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.name;
}

std::vector<PageCase> AllPages() {
    static const char* const statements[] = {"Ausgang",  "Ausgaenge",  "Zahl",       "Warte",
                                             "UhrStart", "UhrStop",    "NeuesBlatt", "SignalTon",
                                             "Schreibe", "Wiederhole", "Wenn",       "Run"};
    static std::vector<std::string> names;
    std::vector<PageCase> cases{
        {"Trovela", 0},    {"EinAusgaenge", 1}, {"EinAusgaengeSchalter", 1, -1, -1, "Schalter"},
        {"TyRecorder", 2}, {"XyRecorder", 3},   {"BitRecorder", 4}};
    names.reserve(64);
    for (int s = 0; s < editor::kPageCount; ++s) {
        const int conditions = s == editor::kPageLoop ? 8 : s == editor::kPageIf ? 7 : 1;
        for (int c = 0; c < conditions; ++c) {
            names.push_back(std::string("Programm") + statements[s] +
                            (conditions > 1 ? std::to_string(c) : std::string()));
            cases.push_back({names.back().c_str(), 5, s, conditions > 1 ? c : -1});
        }
    }
    return cases;
}

bool TakesInput(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

struct Control {
    QAccessibleInterface* face;
    QWidget* widget; // nullptr for parts of a widget, such as a tab of a tab bar
};

// The visible controls under face that take input, by role or because they take keyboard focus.
void Collect(QAccessibleInterface* face, std::vector<Control>& out) {
    if (!face || face->state().invisible) return;
    auto* widget = qobject_cast<QWidget*>(face->object());
    const bool focusable = widget && (widget->focusPolicy() & Qt::TabFocus);
    // A lamp that only shows its input is a check box that cannot be changed.
    const bool input = TakesInput(face->role()) && !face->state().readOnly;
    if (input || focusable) {
        out.push_back({face, widget});
        // The items of a list or the tabs of a bar are the control's content, not controls.
        if (face->role() == QAccessible::List || face->role() == QAccessible::Table) return;
    }
    for (int i = 0; i < face->childCount(); ++i)
        Collect(face->child(i), out);
}

// What a screen reader announces. Qt on Linux names a picker by its value and leaves the name
// to the label whose buddy it is; elsewhere it takes the accessible name.
QString NameOf(const Control& control) {
    for (const auto& relation : control.face->relations(QAccessible::Label)) {
        const QString label = relation.first->text(QAccessible::Name).remove('&').trimmed();
        if (!label.isEmpty()) return label;
    }
    QString name = control.face->text(QAccessible::Name).trimmed();
    if (control.face->role() == QAccessible::ComboBox &&
        name == control.face->text(QAccessible::Value).trimmed())
        name = control.widget ? control.widget->accessibleName().trimmed() : QString();
    return name;
}

std::string Describe(const Control& control) {
    const QObject* object = control.face->object();
    return (object ? object->objectName().toStdString() + " " +
                         std::string(object->metaObject()->className())
                   : std::string("(part)")) +
           " role " + std::to_string(control.face->role());
}

// Tab visits a group of exclusive buttons once, as it does radio buttons; the arrow keys move
// within the group.
bool Reached(QWidget* widget, const std::set<QWidget*>& reached) {
    QWidget* target = widget;
    while (target->focusProxy())
        target = target->focusProxy();
    if (reached.count(target) || reached.count(widget)) return true;
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !button->autoExclusive()) return false;
    for (QAbstractButton* member :
         widget->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (member->autoExclusive() && reached.count(member)) return true;
    return false;
}

class PageAccessibilityTest : public WindowTest, public testing::WithParamInterface<PageCase> {
protected:
    QWidget* Open(const PageCase& c) {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->PageControl1->setCurrentIndex(c.page);
        form->TabSheet2->Connection->ComboBoxLab->setCurrentText(c.lab);
        editor::ProgramPage* program = form->TabSheet6;
        if (c.statementPage >= 0) program->PageControl2->setCurrentIndex(c.statementPage);
        if (c.conditionPage >= 0)
            (c.statementPage == editor::kPageLoop ? program->PageControl3 : program->PageControl4)
                ->setCurrentIndex(c.conditionPage);
        return form->PageControl1->currentWidget();
    }

    // The widgets that take the focus while Tab is pressed, from the page's tab bar round again.
    std::set<QWidget*> TabRound() {
        form->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
        std::set<QWidget*> reached;
        for (int i = 0; i < 400; ++i) {
            QWidget* focused = QApplication::focusWidget();
            if (!focused) break;
            if (!reached.insert(focused).second && focused == form->PageControl1->tabBar()) break;
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        return reached;
    }
};

TEST_P(PageAccessibilityTest, EveryControlHasANameAndTabReachesIt) {
    QWidget* page = Open(GetParam());
    std::vector<Control> controls;
    Collect(QAccessible::queryAccessibleInterface(page), controls);
    ASSERT_FALSE(controls.empty());

    const std::set<QWidget*> reached = TabRound();
    for (const Control& control : controls) {
        const QString name = NameOf(control);
        EXPECT_FALSE(name.isEmpty()) << Describe(control) << " has no name";
        if (!control.widget || !control.widget->isEnabled()) continue;
        EXPECT_TRUE(Reached(control.widget, reached))
            << Describe(control) << " (\"" << name.toStdString() << "\") is not reached by Tab";
    }
}

INSTANTIATE_TEST_SUITE_P(AllPages, PageAccessibilityTest, testing::ValuesIn(AllPages()),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// Takes the web page the window asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

using KeyboardTest = WindowTest;

TEST_F(KeyboardTest, ReturnAndSpaceOpenTheWebLink) {
    UrlCatcher browser;
    QDesktopServices::setUrlHandler("https", &browser, "Open");
    form->show();
    QWidget* link = form->TabSheet1->Label10;
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Space);
    QTest::keyClick(link, Qt::Key_A);
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(browser.opened,
              (QList<QUrl>{QUrl(app::kProductWebPage), QUrl(app::kProductWebPage)}));
}

// The statement pages' captions form one Tab stop; the arrow keys walk them and switch the page.
TEST_F(KeyboardTest, ArrowKeysWalkTheStatementPages) {
    editor::ProgramPage* program = form->TabSheet6;
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->PageControl1->setCurrentWidget(program);
    program->PageControl2->setCurrentIndex(3);
    auto* rows = program->findChild<QWidget*>("PageControl2Rows");
    ASSERT_NE(rows, nullptr);
    const auto buttons = rows->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), editor::kPageCount);
    // Tab from the program list enters the captions at the page shown.
    program->ListBox1p->setFocus();
    QTest::keyClick(program->ListBox1p, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), buttons[3]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(program->PageControl2->currentIndex(), 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(program->PageControl2->currentIndex(), 5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(program->PageControl2->currentIndex(), 4);
    EXPECT_TRUE(buttons[4]->isChecked());
    EXPECT_FALSE(buttons[3]->isChecked());
}

} // namespace

#include "accessibility_test.moc"
