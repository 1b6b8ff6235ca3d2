// The yardstick for the start-up bench: the least a Qt 6 window with content can do.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Trovela"));
    label.resize(437, 475);
    label.show();
    return application.exec();
}
