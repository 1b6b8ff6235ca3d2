#include "virtual_display_widget.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace editor {

namespace {

constexpr int kRows = device::Hd44780::kRows;
constexpr int kColumns = device::Hd44780::kColumns;

struct Face {
    QColor board;
    QColor glass;
    QColor cell; // the unlit dots of a character cell, a shade darker than the glass
    QColor ink;
};

// Lit, the yellow-green of the common modules; dark, the same glass seen by room light.
constexpr Face kLit{{28, 34, 26}, {156, 198, 48}, {143, 184, 42}, {22, 38, 12}};
constexpr Face kDark{{28, 34, 26}, {78, 86, 60}, {72, 80, 56}, {24, 28, 18}};

// The proportions of a character cell and its surroundings, in units of the cell height.
struct Metrics {
    int cellHeight;
    int cellWidth;
    int gap;
    int margin;

    explicit Metrics(int height)
        : cellHeight(height), cellWidth((height * 3 + 2) / 5), gap(std::max(1, height / 10)),
          margin(std::max(3, height / 2)) {}
    int Width() const { return 2 * margin + kColumns * cellWidth + (kColumns - 1) * gap; }
    int Height() const { return 2 * margin + kRows * cellHeight + (kRows - 1) * gap; }
};

// The largest cells whose board fits the given size, never below a legible minimum.
Metrics FittingMetrics(QSize size) {
    constexpr int kSmallest = 10;
    int height = kSmallest;
    while (Metrics(height + 1).Width() <= size.width() &&
           Metrics(height + 1).Height() <= size.height())
        ++height;
    return Metrics(height);
}

int PreferredCellHeight(const QFontMetrics& font) {
    return std::max(16, font.height() * 3 / 2);
}

QString Character(std::uint8_t code) {
    const std::string_view text = device::Hd44780Character(code);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

VirtualDisplayWidget::VirtualDisplayWidget(QWidget* parent, const device::Hd44780& display)
    : QWidget(parent), display_(display), poll_(new QTimer(this)), version_(display.Version()),
      codes_(display.Screen()), backlight_(display.Backlight()) {
    setObjectName("VirtualDisplay");
    setWindowTitle(QStringLiteral("LCD-Anzeige"));
    setAccessibleName(QStringLiteral("LCD-Anzeige"));
    setToolTip(QStringLiteral(
        "Die LCD-Anzeige mit 4 Zeilen zu 20 Zeichen, so wie ein Programm sie beschreibt: "
        "„Schreibe 0 …“ schreibt in die oberste Zeile, „Schreibe …“ in die zweite, "
        "„Neues Blatt“ löscht sie. Das Licht ist an, solange ein Programm läuft. "
        "Sie zeigt dasselbe wie eine angeschlossene Anzeige und funktioniert auch ohne sie."));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A shown window must not take the keyboard from the program list (F5 starts and stops).
    setAttribute(Qt::WA_ShowWithoutActivating);
    poll_->setInterval(kPollMilliseconds);
    connect(poll_, &QTimer::timeout, this, &VirtualDisplayWidget::Refresh);
    DescribeRows();
}

QString VirtualDisplayWidget::RowText(int row) const {
    QString text;
    for (const char code : codes_[static_cast<std::size_t>(row)])
        text += Character(static_cast<std::uint8_t>(code));
    return text;
}

// A screen reader reads the rows as text, without the blanks that fill them up.
void VirtualDisplayWidget::DescribeRows() {
    QStringList rows;
    for (int row = 0; row < kRows; ++row)
        rows << RowText(row).trimmed();
    setAccessibleDescription(rows.join('\n'));
}

// Reading the counter costs nothing; only a change repaints.
void VirtualDisplayWidget::Refresh() {
    if (display_.Version() == version_ && display_.Backlight() == backlight_) return;
    version_ = display_.Version();
    backlight_ = display_.Backlight();
    const auto codes = display_.Screen();
    if (codes != codes_) {
        codes_ = codes;
        DescribeRows();
    }
    update();
}

QSize VirtualDisplayWidget::sizeHint() const {
    const Metrics metrics(PreferredCellHeight(fontMetrics()));
    return {metrics.Width(), metrics.Height()};
}

QSize VirtualDisplayWidget::minimumSizeHint() const {
    const Metrics metrics(10);
    return {metrics.Width(), metrics.Height()};
}

// The board keeps its proportions and sits in the middle of whatever room it gets.
QRect VirtualDisplayWidget::Glass() const {
    const Metrics metrics = FittingMetrics(size());
    const QSize board(metrics.Width(), metrics.Height());
    const QPoint corner((width() - board.width()) / 2, (height() - board.height()) / 2);
    const int bezel = metrics.margin / 2;
    return QRect(corner, board).adjusted(bezel, bezel, -bezel, -bezel);
}

QRect VirtualDisplayWidget::CellRect(int row, int column) const {
    const Metrics metrics = FittingMetrics(size());
    const QRect glass = Glass();
    const int inset = metrics.margin - metrics.margin / 2;
    return {glass.left() + inset + column * (metrics.cellWidth + metrics.gap),
            glass.top() + inset + row * (metrics.cellHeight + metrics.gap), metrics.cellWidth,
            metrics.cellHeight};
}

void VirtualDisplayWidget::paintEvent(QPaintEvent*) {
    const Face& face = backlight_ ? kLit : kDark;
    QPainter painter(this);
    const QRect glass = Glass();
    const int bezel = FittingMetrics(size()).margin / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face.board);
    painter.drawRoundedRect(glass.adjusted(-bezel, -bezel, bezel, bezel), bezel, bezel);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(glass, face.glass);

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(std::max(6, CellRect(0, 0).height() * 4 / 5));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(face.ink);
    for (int row = 0; row < kRows; ++row) {
        const std::string& codes = codes_[static_cast<std::size_t>(row)];
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell = CellRect(row, column);
            painter.fillRect(cell, face.cell);
            DrawCell(painter, cell,
                     static_cast<std::uint8_t>(codes[static_cast<std::size_t>(column)]));
        }
    }
}

// A glyph wider than its cell (a CJK sign, "⁻¹") is narrowed into it, as the display's
// character generator draws every sign in the same 5x8 dots.
void VirtualDisplayWidget::DrawCell(QPainter& painter, const QRect& cell, std::uint8_t code) const {
    const QString text = Character(code);
    if (text == QLatin1String(" ")) return;
    const int advance = painter.fontMetrics().horizontalAdvance(text);
    painter.save();
    painter.setClipRect(cell);
    painter.translate(cell.center().x() + 0.5, cell.top());
    if (advance > cell.width()) painter.scale(double(cell.width()) / advance, 1.0);
    const int drawn = std::max(advance, cell.width());
    painter.drawText(QRect(-drawn / 2, 0, drawn, cell.height()), Qt::AlignCenter, text);
    painter.restore();
}

void VirtualDisplayWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    poll_->start();
    if (!event->spontaneous()) emit VisibilityChanged(true);
}

// A minimised window hides spontaneously and comes back by itself; only a hide of the
// program's or the user's own counts as closing it.
void VirtualDisplayWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    poll_->stop();
    if (!event->spontaneous()) emit VisibilityChanged(false);
}

void VirtualDisplayWidget::keyPressEvent(QKeyEvent* event) {
    if (isWindow() && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VirtualDisplayWidget::ShowBeside(const QWidget& anchor) {
    if (!testAttribute(Qt::WA_Resized)) resize(sizeHint());
    const QRect frame = anchor.window()->frameGeometry();
    const QPoint top = anchor.mapToGlobal(QPoint(0, 0));
    const QScreen* screen = anchor.screen() ? anchor.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    constexpr int kSpacing = 8;
    QPoint at(std::min(frame.right() + 1 + kSpacing, room.right() + 1 - width()), top.y());
    at.setX(std::max(at.x(), room.left()));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    move(at);
    show();
    raise();
}

} // namespace editor
