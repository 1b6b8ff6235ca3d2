#pragma once
// A main window as at start-up, on a fake I2C bus with the display, a virtual clock, no serial
// ports and scripted dialogs. The polling timers are stopped after the start-up checks, so a
// test drives the handlers itself and no tick comes in between.
#include "app/analog_out_panel.h"
#include "app/connection_row.h"
#include "app/digital_row.h"
#include "app/io_page.h"
#include "app/main_window.h"
#include "app/meter_panel.h"
#include "app/meter_row.h"
#include "fake_i2c/chips.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"

#include "device/clock.h"
#include "device/facade.h"
#include "device/lcd.h"
#include "device/port_discovery.h"
#include "device/serial_port.h"
#include "device/settings.h"
#include "editor/program_file.h"
#include "recorders/measurement_settings.h"
#include "ui/dialogs.h"
#include "ui/key_state.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// The user's settings in a folder of their own for as long as it lives: zoom changes write there,
// and a failed assertion still gives the variable back.
class ConfigSandbox {
public:
    ConfigSandbox() { qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit()); }
    ~ConfigSandbox() { qunsetenv("XDG_CONFIG_HOME"); }
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

class ScriptedDialogs : public ui::Dialogs {
public:
    std::optional<QString> SavePath(const ui::FileRequest&) override { return savePath; }
    std::optional<QString> OpenPath(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<QString> Directory(const QString&, const QString&) override {
        return std::nullopt;
    }
    bool Confirm(const QString&, const QString& text) override {
        confirmed.push_back(text);
        return confirmAnswer;
    }
    void Information(const QString&, const QString& text) override { shown.push_back(text); }
    void Warning(const QString&, const QString& text) override { warned.push_back(text); }
    ui::SaveChoice AskSaveChanges(const QString&, const QString& text) override {
        saveQuestions.push_back(text);
        return saveChoice;
    }

    std::vector<QString> shown;
    std::vector<QString> warned;
    std::vector<QString> confirmed;
    bool confirmAnswer = false;
    std::optional<QString> savePath; // the save dialog's answer; none: cancelled
    std::vector<QString> saveQuestions;
    ui::SaveChoice saveChoice = ui::SaveChoice::Cancel;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        device::ClosePort();
        device::ResetFacade();
        device::ResetSettings();
        device::ResetLcd();
        recorders::ResetMeasurementSettings();
        ui::SetDialogs(&dialogs);
        ui::SetCtrlKeySource([this] { return ctrl; });
        ui::SetRightShiftDown(false);
        device::SetMillisecondClock([this] { return now; });
        ASSERT_TRUE(ports.isValid());
        // Both directories stay empty, so port discovery finds nothing, whatever is plugged into
        // this machine. They must be in place before Open.
        QDir(ports.path()).mkpath("sys/class/tty");
        QDir(ports.path()).mkpath("dev");
        device::SetDeviceRoots((ports.path() + "/sys/class/tty").toStdString(),
                               (ports.path() + "/dev").toStdString());
        display = bus.Add<fake_i2c::Hd44780Display>(0x27);
        Open();
    }

    // A new window, as started with programFile on the command line.
    void Open(const QString& programFile = QString(), PageBuild build = PageBuild::Now) {
        // Destroys the old window before the new one is built. The assignment below alone would
        // have both alive for a moment.
        form.reset();
        form = std::make_unique<TForm1>(programFile, nullptr, build);
        io = form->TabSheet2;
        // Taken before the timers are stopped, as this is the last chance to see which of them
        // start-up left running.
        startedTimers = {form->TimerCOM->isActive(), form->Timer2->isActive()};
        form->TimerCOM->stop();
        form->Timer2->stop();
    }

    // A program file in the test's temporary directory.
    QString WriteProgram(const QString& name, const std::vector<std::string>& lines) {
        const QString path = ports.path() + "/" + name;
        std::string error;
        // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
        // value. The path comes back even if saving failed.
        EXPECT_TRUE(editor::SaveProgramFile(path.toStdString(), lines, error)) << error;
        return path;
    }

    void TearDown() override {
        form.reset();
        device::ClosePort();
        device::ResetDeviceRoots();
        device::SetMillisecondClock({});
        ui::SetCtrlKeySource({});
        ui::SetDialogs(nullptr);
        device::ResetFacade();
        device::ResetSettings();
        recorders::ResetMeasurementSettings();
    }

    std::uint32_t now = 0;
    bool ctrl = false;
    ScriptedDialogs dialogs;
    QTemporaryDir ports;
    fake_i2c::FakeI2cBus bus;
    std::shared_ptr<fake_i2c::Hd44780Display> display;
    // Declared after the dialogs, the directory and the bus, so that it would also be destroyed
    // before them.
    std::unique_ptr<TForm1> form;
    app::IoPage* io = nullptr;
    std::pair<bool, bool> startedTimers;
};
