#pragma once
// The window around a recorder, as far as the recorder sees it: a status bar, a caption, a
// timer that the test fires in virtual time.
#include "recorders/recorder_host.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace recorders_test {

class FakeHost : public recorders::RecorderHost {
public:
    std::vector<std::string> statuses;
    bool running = false;
    bool timerEnabled = false;
    int timerInterval = 0;
    int noHardClicks = 0;
    int autoSaves = 0;
    int ink = -1;
    bool inkMarquee = false;
    std::map<recorders::LiveLabel, double> liveValues;
    std::function<void()> onAutoSave;
    // Called as a status is shown, to see what the recorder has done by then.
    std::function<void(const std::string&)> onStatus;

    void ShowStatus(const std::string& text) override {
        statuses.push_back(text);
        if (onStatus) onStatus(text);
    }
    void NoHardClick() override { ++noHardClicks; }
    void SetRunning(bool r) override { running = r; }
    void StartTimer(int intervalMs) override {
        timerEnabled = true;
        timerInterval = intervalMs;
    }
    void StopTimer() override { timerEnabled = false; }
    void AutoSave() override {
        ++autoSaves;
        if (onAutoSave) onAutoSave();
    }
    void ShowLiveValue(recorders::LiveLabel label, double value) override {
        liveValues[label] = value;
    }
    void ShowInk(int position, bool marquee) override {
        ink = position;
        inkMarquee = marquee;
    }

    std::string LastStatus() const { return statuses.empty() ? "" : statuses.back(); }
};

} // namespace recorders_test
