#include "main_window.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(" Trovela Amber Kite");
    resize(437, 475);
}
