/*
 * Takes the user's place at dialogs: constructing an object registers it with ui::SetDialogs, and
 * from then on the answers come from a queue while file requests and message texts are kept for
 * the test to inspect. Save, open and directory questions share that one queue, so a test fills it
 * in the order the code will ask.
 */
#pragma once
// Dialog answers given in advance, and what the code asked and said, for widget tests.
#include "ui/dialogs.h"

#include <deque>

class ScriptedDialogs : public ui::Dialogs {
public:
    ScriptedDialogs() { ui::SetDialogs(this); }
    // Registers null, not whatever was registered before, so the lifetimes of two instances should
    // not overlap.
    ~ScriptedDialogs() override { ui::SetDialogs(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    std::optional<QString> SavePath(const ui::FileRequest& request) override {
        requests.push_back(request);
        return Next();
    }
    std::optional<QString> OpenPath(const ui::FileRequest& request) override {
        requests.push_back(request);
        return Next();
    }
    std::optional<QString> Directory(const QString&, const QString&) override { return Next(); }
    bool Confirm(const QString&, const QString&) override { return true; }
    void Information(const QString&, const QString& text) override { messages.push_back(text); }
    void Warning(const QString&, const QString& text) override { warnings.push_back(text); }

    std::deque<QString> answers; // a null QString: the user cancels
    std::vector<ui::FileRequest> requests;
    std::vector<QString> messages; // information boxes
    std::vector<QString> warnings;

private:
    // An empty queue counts as a cancel too. An empty but non-null QString is a real answer and is
    // passed on.
    std::optional<QString> Next() {
        if (answers.empty()) return std::nullopt;
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
};
