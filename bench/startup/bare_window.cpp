// The yardstick for the start-up and idle benches: the least a Qt 6 window with content can do.
// With --tick MS a number in it changes every MS milliseconds, as the I/O page's values do at
// each poll: what a window costs that repaints so often and does nothing else.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const qsizetype tick = arguments.indexOf(QStringLiteral("--tick"));
    if (tick < 1 || tick + 1 >= arguments.size()) {
        QLabel label(QStringLiteral("Trovela"));
        label.resize(437, 475);
        label.show();
        return application.exec();
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    auto* column = new QVBoxLayout(&window);
    auto* number = new QLabel(QStringLiteral("0"));
    // Opaque as the page's value labels, so that a new number repaints only the label.
    number->setAutoFillBackground(true);
    column->addWidget(number);
    column->addStretch();
    QTimer timer;
    int count = 0;
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { number->setText(QString::number(++count % 256)); });
    timer.start(arguments[tick + 1].toInt());
    window.resize(437, 475);
    window.show();
    return application.exec();
}
