/*
 * Turns the profile store's save problem into a localized line that hides itself after
 * kShowSeconds. Init and the store's event both lead to Show, which picks the term for the kind of
 * problem, or hides the line when there is none.
 */
#include "game/ui/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LocalizedText.h"
#include "game/player/PlayerManager.h"
#include "game/player/SaveProblem.h"
#include "game/tables/BLTools.h"

ENGINE_REGISTER_COMPONENT(SaveNotice)

namespace {

const char* TermOf(SaveProblem::Kind kind) {
    switch (kind) {
        case SaveProblem::Kind::SetAside:
            return "SaveNotice/SetAside";
        case SaveProblem::Kind::NotRead:
            return "SaveNotice/NotRead";
        case SaveProblem::Kind::NotWritten:
            return "SaveNotice/NotWritten";
        case SaveProblem::Kind::None:
            break;
    }
    // The null pointer tells Show that there is nothing to report.
    return nullptr;
}

}  // namespace

void SaveNotice::Init() {
    label_ = BLTools::GetChild<engine::LocalizedText>(transform(), "Label");
    PlayerManager& player = PlayerManager::Instance();
    problem_ = player.SaveProblemEvent.Connect([this](const SaveProblem& p) { Show(p); });
    // The event only brings later problems, so the one already known is asked for here.
    Show(player.saveProblem());
}

void SaveNotice::Show(const SaveProblem& problem) {
    const char* term = TermOf(problem.kind);
    // Saving works again: what was said no longer holds.
    if (!term) {
        Hide();
        return;
    }
    if (label_) {
        label_->SetParameterValue("Detail", problem.detail);
        label_->SetTerm(term);
    }
    gameObject()->SetActive(true);
    engine::DelayedCalls& calls = engine::DelayedCalls::Instance();
    // Without this, a problem arriving 6 s after another would be hidden by the first one's timer
    // after only 2 s.
    calls.Cancel(hide_);
    hide_ = calls.Invoke(this, [this] { Hide(); }, kShowSeconds);
}

void SaveNotice::Hide() {
    engine::DelayedCalls::Instance().Cancel(hide_);
    hide_ = engine::InvokeHandle{};
    gameObject()->SetActive(false);
}
