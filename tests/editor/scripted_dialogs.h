#pragma once
// Dialog answers given in advance, and what the code asked and said, for widget tests.
#include "ui/dialogs.h"

#include <QFileInfo>
#include <deque>

class ScriptedDialogs : public ui::Dialogs {
public:
    ScriptedDialogs() { ui::SetDialogs(this); }
    // Registers null, not whatever was registered before, so the lifetimes of two instances should
    // not overlap.
    ~ScriptedDialogs() override { ui::SetDialogs(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // As the real dialog: a chosen file that exists is replaced only after "Ja"; after "Nein" the
    // dialog stays and the next answer is the user's next choice.
    std::optional<QString> SavePath(const ui::FileRequest& request) override {
        requests.push_back(request);
        for (;;) {
            const auto chosen = Next();
            if (!chosen || !QFileInfo::exists(WithSuffix(*chosen, request))) return chosen;
            overwriteAsked.push_back(*chosen);
            const bool yes = overwriteAnswers.empty() || overwriteAnswers.front();
            if (!overwriteAnswers.empty()) overwriteAnswers.pop_front();
            if (yes) return chosen;
        }
    }
    std::optional<QString> OpenPath(const ui::FileRequest& request) override {
        requests.push_back(request);
        return Next();
    }
    std::optional<QString> Directory(const QString&, const QString&) override { return Next(); }
    bool Confirm(const QString&, const QString&) override { return true; }
    void Information(const QString&, const QString& text) override { messages.push_back(text); }
    void Warning(const QString&, const QString& text) override { warnings.push_back(text); }
    ui::SaveChoice AskSaveChanges(const QString&, const QString& text) override {
        saveQuestions.push_back(text);
        return saveChoice;
    }

    std::deque<QString> answers; // a null QString: the user cancels
    std::vector<ui::FileRequest> requests;
    std::vector<QString> messages; // information boxes
    std::vector<QString> warnings;
    std::vector<QString> overwriteAsked; // files the save dialog asked about replacing
    std::deque<bool> overwriteAnswers;   // "Ja" (true) or "Nein"; none scripted: "Ja"
    std::vector<QString> saveQuestions;  // "save the changes?" texts asked
    ui::SaveChoice saveChoice = ui::SaveChoice::Cancel;

private:
    static QString WithSuffix(const QString& path, const ui::FileRequest& request) {
        if (request.defaultSuffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
        return path + "." + request.defaultSuffix;
    }
    std::optional<QString> Next() {
        if (answers.empty()) return std::nullopt;
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
};
