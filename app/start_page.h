#pragma once
// The page "&Trovela": title, edition, version, the link to the product's web page and the
// one-time set-up of an Arduino Uno.
#include <QStringList>
#include <QWidget>

#include "link_label.h"

class QLabel;
class QPushButton;

namespace app {

// The product's web page, opened by the link label.
inline constexpr const char* kProductWebPage = "https://www.trovela.example/";

// "Version 1.8 (beta) - Multiplattform", then the build line on a second line.
QString VersionText();

class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    void Label10Click();

    QLabel* Label3 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* LabelVersion = nullptr;
    LinkLabel* Label10 = nullptr;
    QPushButton* Button3 = nullptr;
    // The upload log: kept, never shown.
    QStringList dmemo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace app
