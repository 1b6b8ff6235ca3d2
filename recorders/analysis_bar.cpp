/*
 * Joins a diagram to a cursor, a marked range, a zoom and a curve fit. Mouse and key events of the
 * diagram arrive through an event filter, are converted to data units or row steps and passed to
 * the cursor object; Show then brings labels, buttons and accessible names into line with the
 * result and asks for a repaint, during which Overlay draws the marks. The samples are fetched
 * anew through a callback before each of these steps, so row numbers are checked against the
 * current table. The zoom changes only the diagram's x axis and keeps the former axis for the way
 * back.
 */
#include "analysis_bar.h"

#include "analysis_zoom.h"

#include "controls/diagramm.h"
#include "ui/spoken_label.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace recorders {
namespace {

const QColor kCursorColour(64, 64, 64);
const QColor kRangeColour(0, 120, 215, 40);
const QColor kFitColour(200, 0, 200);
const QColor kFocusColour(0, 0, 0);
constexpr int kFitPoints = 400;

QString Joined(const std::vector<std::string>& lines, const QString& separator = "\n") {
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    return texts.join(separator);
}

// One line under the diagram; the copy has one line per parameter.
constexpr const char* kSideBySide = "     ";

} // namespace

// The diagram is used at once and later through the event filter and the overlay callback. That
// callback captures this, so the bar must exist whenever the diagram paints.
AnalysisBar::AnalysisBar(TDiagramm* diagram, std::function<MeasurementTable()> table,
                         QWidget* parent)
    : QWidget(parent), readout(new QLabel(this)), rangeText(new QLabel(this)),
      zoomButton(new QPushButton("Zoom", this)), allButton(new QPushButton("Alles", this)),
      fitChannel(new QComboBox(this)), fitKind(new QComboBox(this)),
      fitButton(new QPushButton("Anpassen", this)),
      copyFitButton(new QPushButton("Ergebnis kopieren", this)), fitText(new QLabel(this)),
      diagram_(diagram), table_(std::move(table)) {
    fitChannel->setAccessibleName("Kanal der Anpassung");
    fitKind->setAccessibleName("Art der Anpassung");
    zoomButton->setToolTip("Nur den markierten Bereich zeigen");
    allButton->setToolTip("Die ganze Messung zeigen");
    fitButton->setToolTip("Kurve an den markierten Bereich anpassen (ohne Bereich: an alles)");
    // Selectable, and wrapped so that a long text never widens the page.
    for (QLabel* label : {readout, rangeText, fitText}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setWordWrap(true);
    }
    // Must follow the loop above: making text selectable by keyboard sets a label's focus policy
    // to click only, and the Tab key would then pass the result by.
    fitText->setFocusPolicy(Qt::StrongFocus);
    ListKinds("t");
    fitButton->setEnabled(false);
    copyFitButton->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two rows of controls, so that the tab stays as narrow as the window's other pages.
    layout->addWidget(readout, 0, 0, 1, 4);
    layout->addWidget(rangeText, 1, 0, 1, 4);
    layout->addWidget(zoomButton, 2, 0);
    layout->addWidget(allButton, 2, 1);
    layout->addWidget(fitButton, 2, 2);
    layout->addWidget(copyFitButton, 2, 3);
    layout->addWidget(fitChannel, 3, 0, 1, 2);
    layout->addWidget(fitKind, 3, 2, 1, 2);
    layout->addWidget(fitText, 4, 0, 1, 4);
    for (int column = 0; column < 4; ++column)
        layout->setColumnStretch(column, 1);
    ui::NameBySpokenLabel(fitChannel, "Kanal der Anpassung");
    ui::NameBySpokenLabel(fitKind, "Art der Anpassung");

    diagram_->setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // follow a hovering mouse.
    diagram_->setMouseTracking(true);
    diagram_->setAccessibleDescription(
        "Pfeiltasten bewegen den Cursor, Bild auf/ab in großen Schritten; mit Umschalt "
        "markieren sie einen Bereich, Esc hebt ihn auf");
    diagram_->installEventFilter(this);
    diagram_->OnOverlay = [this](QPainter& painter) { Overlay(painter); };

    connect(zoomButton, &QPushButton::clicked, this, &AnalysisBar::ZoomClick);
    connect(allButton, &QPushButton::clicked, this, &AnalysisBar::AllesClick);
    connect(fitButton, &QPushButton::clicked, this, &AnalysisBar::AnpassenClick);
    connect(copyFitButton, &QPushButton::clicked, this, &AnalysisBar::KopierenClick);
    // The page is still being built: its recording is read at the first event.
    Show();
}

void AnalysisBar::ListKinds(const std::string& xName) {
    if (xName == listedX_) return;
    listedX_ = xName;
    // The entries are rebuilt because their text depends on the x name, but their order does not,
    // so the index preserves the chosen kind. An empty list has index -1, which becomes 0.
    const int chosen = std::max(0, fitKind->currentIndex());
    fitKind->clear();
    for (int i = 0; i < kFitKindCount; ++i)
        fitKind->addItem(QString::fromStdString(FitKindItem(static_cast<FitKind>(i), xName)));
    fitKind->setCurrentIndex(chosen);
}

void AnalysisBar::showEvent(QShowEvent* event) {
    SamplesChanged();
    QWidget::showEvent(event);
}

void AnalysisBar::NewRecording() {
    // Puts the full axis back first, so that the new recording does not start inside the zoom of
    // the old one.
    AllesClick();
    cursor_.Clear();
    report_.reset();
    fitText->clear();
    SamplesChanged();
}

void AnalysisBar::SamplesChanged() {
    Reload();
    Show();
}

void AnalysisBar::Reload() {
    // Replaces the cursor's copy of the samples; SetTable also pulls cursor and range back into
    // the rows that exist.
    cursor_.SetTable(table_());
    ListKinds(cursor_.Table().xName);
    QStringList names;
    for (const TableColumn& column : cursor_.Table().columns)
        names << QString::fromStdString(column.name);
    QStringList shown;
    for (int i = 0; i < fitChannel->count(); ++i)
        shown << fitChannel->itemText(i);
    // Refilled only when the names differ. Reload runs on every mouse move, and clearing the list
    // each time would throw away the user's choice of channel.
    if (shown != names) {
        fitChannel->clear();
        fitChannel->addItems(names);
    }
}

// Derives what the widgets show from the cursor, the saved axis and the last fit, so it has to run
// after each change to one of them.
void AnalysisBar::Show() {
    const QString text = QString::fromStdString(cursor_.Readout());
    if (readout->text() != text) readout->setText(text);
    const QString range = Joined(cursor_.RangeLines());
    if (rangeText->text() != range) rangeText->setText(range);
    ui::NameWithShownText(readout, "Messwert am Cursor", text);
    ui::NameWithShownText(rangeText, "Markierter Bereich", range);
    ui::NameWithShownText(fitText, "Ergebnis der Anpassung", fitText->text());
    // The keys move the cursor and mark the range while the diagram has the focus: a reader
    // hears the reading and the range's figures there.
    ui::NameWithShownText(diagram_, "Diagramm",
                          range.isEmpty() ? text : text + QStringLiteral("; ") + range);
    zoomButton->setEnabled(cursor_.Range().has_value());
    allButton->setEnabled(unzoomed_.has_value());
    fitButton->setEnabled(cursor_.Table().Size() > 0);
    copyFitButton->setEnabled(report_ && report_->fit.converged);
    // Schedules the repaint in which Overlay draws the cursor and range at their new places.
    diagram_->update();
}

// Reverses XToPixel by linear interpolation between the pixels of the axis ends. With an axis from
// 0 to 10 at pixels 50 to 550, pixel 300 gives 0 + 250 * 10 / 500 = 5. Pixels beyond the ends
// extrapolate, and an axis with no width in pixels yields its minimum instead of a division by
// zero.
double AnalysisBar::DataX(int pixel) const {
    const int left = diagram_->XToPixel(diagram_->Xmin());
    const int right = diagram_->XToPixel(diagram_->Xmax());
    if (right == left) return diagram_->Xmin();
    return diagram_->Xmin() +
           (pixel - left) * (diagram_->Xmax() - diagram_->Xmin()) / double(right - left);
}

// Same method as DataX, though the bottom usually has the larger pixel number. With 0 at pixel 400
// and 5 at pixel 100, pixel 250 gives -150 * 5 / -300 = 2.5; the signs cancel.
double AnalysisBar::DataY(int pixel) const {
    const int bottom = diagram_->YToPixel(diagram_->Ymin());
    const int top = diagram_->YToPixel(diagram_->Ymax());
    if (top == bottom) return diagram_->Ymin();
    return diagram_->Ymin() +
           (pixel - bottom) * (diagram_->Ymax() - diagram_->Ymin()) / double(top - bottom);
}

// Returning false lets the diagram handle the event too, as for the mouse; the keys used here
// return true and go no further.
bool AnalysisBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != diagram_) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The focus frame is drawn in Overlay, so gaining or losing the focus needs a repaint.
        diagram_->update();
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool left = mouse->button() == Qt::LeftButton;
        // Moves pass with or without a button, since button() names none for them; drags are
        // recognised by buttons() below. Presses and releases count only for the left button.
        if (event->type() != QEvent::MouseMove && !left) return false;
        Reload();
        const QPoint at = mouse->position().toPoint();
        // A drag, and the release that ends it, extend the range begun by the press.
        const bool extend =
            event->type() == QEvent::MouseButtonRelease ||
            (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton));
        // Runs before BeginRange and EndRange, which work with the row found here. A press does
        // not extend, so it drops the old range before a new one is anchored; a release first
        // carries the range to its final row, then EndRange discards it if that is the starting
        // row.
        cursor_.PointAt(DataX(at.x()), DataY(at.y()), diagram_->Xmax() - diagram_->Xmin(),
                        diagram_->Ymax() - diagram_->Ymin(), extend);
        if (event->type() == QEvent::MouseButtonPress) cursor_.BeginRange();
        if (event->type() == QEvent::MouseButtonRelease) cursor_.EndRange();
        Show();
        return false;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool extend = key->modifiers() & Qt::ShiftModifier;
        Reload();
        const int n = static_cast<int>(cursor_.Table().Size());
        // A page is a twentieth of the rows, but at least one: 200 rows give 10, while 5 rows
        // would give 0 and the key would do nothing.
        const int page = std::max(1, n / 20);
        switch (key->key()) {
        case Qt::Key_Left:
            cursor_.Step(-1, extend);
            break;
        case Qt::Key_Right:
            cursor_.Step(1, extend);
            break;
        case Qt::Key_PageUp:
            cursor_.Step(-page, extend);
            break;
        case Qt::Key_PageDown:
            cursor_.Step(page, extend);
            break;
        case Qt::Key_Home:
            // A step of all rows reaches the end from anywhere, because Step limits the target to
            // the table. Even without a cursor it starts at n and arrives at row 0.
            cursor_.Step(-n, extend);
            break;
        case Qt::Key_End:
            cursor_.Step(n, extend);
            break;
        case Qt::Key_Escape:
            // Only the range goes; the cursor stays on its row.
            cursor_.ClearRange();
            break;
        default:
            // Other keys, Shift on its own among them, go on to the diagram with the cursor and
            // range untouched.
            return false;
        }
        Show();
        return true;
    }
    default:
        return false;
    }
}

void AnalysisBar::ZoomClick() {
    const auto range = cursor_.Range();
    if (!range) return;
    // Saved on the first zoom only. Zooming again inside a zoom must not overwrite it, or the way
    // back would end at the first zoom instead of the full axis.
    if (!unzoomed_) unzoomed_ = Axis{diagram_->Xmin(), diagram_->Xmax(), diagram_->Xdiv()};
    const ZoomAxis axis = ZoomAxisFor(range->from, range->to);
    diagram_->SetXmin(axis.min);
    diagram_->SetXmax(axis.max);
    diagram_->SetXdiv(axis.div);
    // While zoomed, samples lie outside the axis, and clipping keeps their curve within the plot
    // area.
    diagram_->SetClipToPlot(true);
    diagram_->Repaint();
    Show();
}

void AnalysisBar::AllesClick() {
    if (!unzoomed_) return;
    diagram_->SetXmin(unzoomed_->min);
    diagram_->SetXmax(unzoomed_->max);
    diagram_->SetXdiv(unzoomed_->div);
    diagram_->SetClipToPlot(false);
    // Cleared after its values have been used and before Show, which enables the button for the
    // full view by whether a saved axis exists.
    unzoomed_.reset();
    diagram_->Repaint();
    Show();
}

void AnalysisBar::AnpassenClick() {
    Reload();
    const MeasurementTable rows = cursor_.FitRows();
    // The list was filled in the order of the enum values, so the index converts straight back; no
    // selection counts as the first kind.
    const auto kind = static_cast<FitKind>(std::max(0, fitKind->currentIndex()));
    report_ =
        FitColumn(rows, static_cast<std::size_t>(std::max(0, fitChannel->currentIndex())), kind);
    if (rows.Size() > 0) {
        // Keeps the x extent of the fitted rows, because the marked range may change while the
        // curve stays on screen. The extremes are searched for since x need not rise in an XY
        // recording.
        const auto [low, high] = std::minmax_element(rows.x.begin(), rows.x.end());
        fitted_ = {*low, *high};
    }
    fitText->setText(Joined(report_->lines, kSideBySide));
    Show();
}

void AnalysisBar::KopierenClick() {
    if (report_) QApplication::clipboard()->setText(Joined(report_->lines));
}

void AnalysisBar::Overlay(QPainter& painter) const {
    // The keys move the cursor only while the diagram has the focus: a frame says when.
    if (diagram_->hasFocus()) {
        painter.setPen(QPen(kFocusColour, 1, Qt::DotLine));
        // A one-pixel outline is painted one pixel beyond the rectangle's width and height, so
        // without the -1 its right and lower edges would fall outside the widget.
        painter.drawRect(diagram_->rect().adjusted(0, 0, -1, -1));
    }
    const QRect plot(
        QPoint(diagram_->XToPixel(diagram_->Xmin()), diagram_->YToPixel(diagram_->Ymax())),
        QPoint(diagram_->XToPixel(diagram_->Xmax()), diagram_->YToPixel(diagram_->Ymin())));
    // Set after the focus frame, which surrounds the whole widget, and before the marks and the
    // fit, which must stay inside the axes even when zoomed.
    painter.setClipRect(plot.normalized());
    const MeasurementTable& table = cursor_.Table();
    if (const auto range = cursor_.Range()) {
        const int from = diagram_->XToPixel(range->from);
        const int to = diagram_->XToPixel(range->to);
        // Normalising keeps the rectangle valid if the two pixels come in reverse order.
        painter.fillRect(QRect(QPoint(from, plot.top()), QPoint(to, plot.bottom())).normalized(),
                         kRangeColour);
    }
    if (cursor_.HasCursor()) {
        painter.setPen(QPen(kCursorColour, 1, Qt::DashLine));
        // HasCursor has checked that the row is within the table, so the lookup is in range.
        const int x = diagram_->XToPixel(table.x[cursor_.Row()]);
        painter.drawLine(x, plot.top(), x, plot.bottom());
        // When x is not time, a second line through the first column's value makes a crosshair on
        // the point, the same column that NearestPoint searches.
        if (table.xName != "t" && !table.columns.empty()) {
            const int y = diagram_->YToPixel(table.columns[0].values[cursor_.Row()]);
            painter.drawLine(plot.left(), y, plot.right(), y);
        }
    }
    // The bit recorder draws lanes, not the input byte: its fit is a text only.
    if (report_ && report_->fit.converged && fitted_.to > fitted_.from && !table.bits) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kFitColour, 2));
        QPolygonF curve;
        // Both ends are included, which gives 401 points for 400 segments. For a fit from 2 to 10,
        // i = 100 is x = 2 + 8 * 100 / 400 = 4.
        for (int i = 0; i <= kFitPoints; ++i) {
            const double x = fitted_.from + (fitted_.to - fitted_.from) * i / kFitPoints;
            curve << QPointF(diagram_->XToPixel(x), diagram_->YToPixel(FitValue(report_->fit, x)));
        }
        painter.drawPolyline(curve);
    }
}

} // namespace recorders
