#include "run_page_host.h"

#include "lang/signal_tone.h"
#include "ui/key_state.h"

namespace editor {

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

RunPageHost::RunPageHost(RunPage& page, QListWidget& list, const std::vector<std::string>& program,
                         QObject* parent)
    : QObject(parent), TimerRun(new QTimer(this)), page_(page), list_(list), program_(program),
      control_(*this) {
    TimerRun->setObjectName("TimerRun");
    TimerRun->setTimerType(Qt::PreciseTimer);
    TimerRun->setInterval(lang::DelaySteps[lang::kDefaultSliderPosition]);
    connect(TimerRun, &QTimer::timeout, this, &RunPageHost::TimerRunTimer);
    connect(page.Slider1, &QSlider::valueChanged, this,
            [this](int position) { control_.Slider1Change(position); });
    connect(page.CheckBox2p, &QCheckBox::toggled, this, &RunPageHost::CheckBox2pClick);
    // The controls' start-up state is the run control's start-up state.
    control_.Slider1Change(page.Slider1->value());
    control_.CheckBox2pChange(page.CheckBox2p->isChecked());
}

void RunPageHost::CheckBox2pClick(bool checked) {
    control_.CheckBox2pChange(checked);
    emit VoltageRangeReapplyRequested();
}

void RunPageHost::AddOutputLine(const std::string& line) {
    page_.Memo1p->appendPlainText(Utf8(line));
}

void RunPageHost::ClearOutput() {
    page_.Memo1p->clear();
}

void RunPageHost::SetStatusText(const std::string& text) {
    emit StatusText(Utf8(text));
}

// Edits between steps may have shortened the list; a line that is gone has nothing to mark.
// The marked line is brought into view, so a pupil can follow a long program.
void RunPageHost::SelectDisplayLine(int index) {
    QListWidgetItem* item = list_.item(index);
    if (!item) return;
    item->setSelected(true);
    list_.scrollToItem(item);
}

void RunPageHost::DeselectDisplayLine(int index) {
    if (QListWidgetItem* item = list_.item(index)) item->setSelected(false);
}

void RunPageHost::ClickRecorderButton(lang::Recorder recorder) {
    emit RecorderClickRequested(recorder);
}

bool RunPageHost::CtrlKeyDown() {
    return ui::CtrlKeyDown();
}

void RunPageHost::SignalTone() {
    lang::PlaySignalTone();
}

std::string RunPageHost::RunButtonCaption() {
    return page_.ButtonRUN->text().toStdString();
}

void RunPageHost::SetRunButtonCaption(const std::string& caption) {
    page_.ButtonRUN->setText(Utf8(caption));
}

void RunPageHost::EnableRunTimer() {
    // Counting starts now, so the interval runs from the end of the step before.
    TimerRun->start();
}

void RunPageHost::DisableRunTimer() {
    TimerRun->stop();
}

void RunPageHost::SetRunTimerInterval(int milliseconds) {
    // An active timer restarts with the new interval at once.
    TimerRun->setInterval(milliseconds);
}

void RunPageHost::DeselectAllDisplayLines() {
    list_.clearSelection();
}

} // namespace editor
