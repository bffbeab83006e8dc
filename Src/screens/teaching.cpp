#include "screens/teaching.h"

#include <cmath>

#include "core/data_manager.h"
#include "core/game.h"
#include "core/map.h"
#include "core/step.h"
#include "core/stored_keys.h"
#include "enemies/enemy.h"
#include "engine/input/gestures.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/instantiate.h"
#include "player/character.h"
#include "player/player.h"
#include "player/power_menu.h"
#include "player/remote_button.h"
#include "player/remote_button_table.h"
#include "player/remove_event.h"
#include "services/texts.h"

namespace Quovar {

namespace {
[[maybe_unused]] const bool resetSkip = engine::OnResetClassState(&Teaching::ResetClassState);

constexpr float DRAG_SECONDS = 1.6f;  // one sweep across the screen
constexpr float BOB_UNITS = 40;       // how far the pointing hand bobs, canvas units

bool OnFirstLevel() {
    Game* g = QVBehaviour::GAME.get();
    DataManager* dm = QVBehaviour::DATAMANAGER.get();
    return g && g->map && !g->map->IsBossLevel() && dm && dm->GetLevel() == 1;
}
}  // namespace

void Teaching::Describe(engine::ClassBuilder<Teaching>& c) {
    c.Field("hand", &Teaching::hand).Required();
    c.Field("tip", &Teaching::tip).Required();
}

void Teaching::Awake() {
    QVBehaviour::Awake();
    _canvas = GetComponent<engine::Canvas>();
    // After the player's own handling of the press (it subscribed first).
    RemoveEvent::onPressButton.Subscribe(this, [this](TypeRemoteButton b) { OnPress(b); });
    Show(Lesson::None);
}

void Teaching::Start() {
    if (GAME) GAME->onStateChange.Subscribe(this, [this](Game::States s) { OnStateChange(s); });
}

void Teaching::OnStateChange(Game::States s) {
    // A lesson counts once its level is won; a lost level's retry, built on Home, teaches it again.
    if (s == Game::States::Win && !skipForRun) CommitLearnt();
    if (s == Game::States::Win || s == Game::States::Home) _learnt = TypeRemoteButton::None;
}

void Teaching::CommitLearnt() {
    if (!DATAMANAGER || _learnt == TypeRemoteButton::None) return;
    if (HasFlag(_learnt, TypeRemoteButton::Power)) DATAMANAGER->SetBool(StoredKeys::LESSON_DONE, true);
    DATAMANAGER->SetInt(StoredKeys::TAUGHT_BUTTONS,
                        DATAMANAGER->GetInt(StoredKeys::TAUGHT_BUTTONS, 0) | int(_learnt));
}

bool Teaching::FirstLessonDue() const {
    return !skipForRun && DATAMANAGER && !DATAMANAGER->GetBool(StoredKeys::LESSON_DONE) &&
           !HasFlag(_learnt, TypeRemoteButton::Power) && OnFirstLevel();
}

Teaching::Lesson Teaching::ChooseLesson(TypeRemoteButton& button) {
    button = TypeRemoteButton::None;
    if (skipForRun || !DATAMANAGER || !GAME || !PLAYER) return Lesson::None;
    if (GAME->state() != Game::States::Playing) return Lesson::None;
    if (OnFirstLevel()) {
        if (!FirstLessonDue()) return Lesson::None;
        // Aiming is learnt by dragging: the aim line may rest on a robot from the start.
        Enemy* target = PLAYER->target();
        if (!_dragged || !target || !target->isEnemy) return Lesson::Aim;
        button = TypeRemoteButton::Power;
        return Lesson::Power;
    }
    // Later levels point at each newly owned button not yet shown; Power too, for a player who skipped
    // the first level's lesson. A new lesson waits for a quiet moment, the start of a step, so that
    // "New button!" never comes up in the middle of a fight; one already shown stays until it is used.
    if (_lesson != Lesson::Button && !QuietMoment()) return Lesson::None;
    button = NextButtonToShow();
    return button != TypeRemoteButton::None ? Lesson::Button : Lesson::None;
}

bool Teaching::QuietMoment() {
    Map* map = GAME ? GAME->map.get() : nullptr;
    Step* step = map ? map->currentStep() : nullptr;
    return !step || !step->awake();
}

TypeRemoteButton Teaching::NextButtonToShow() {
    int taught = (DATAMANAGER ? DATAMANAGER->GetInt(StoredKeys::TAUGHT_BUTTONS, 0) : 0) | int(_learnt);
    for (const RemoteButtonDef& row : RemoteButtonTable()) {
        if (!PLAYER->HaveButton(row.button) || (taught & int(row.button)) != 0) continue;
        // The starting buttons are not new; Power alone has a lesson of its own.
        bool starting = HasFlag(PLAYER->startingButtons(), row.button);
        if (starting && row.button != TypeRemoteButton::Power) continue;
        if (RemoteButton* pad = PadButton(row.button); pad && pad->gameObject()->activeInHierarchy())
            return row.button;
    }
    return TypeRemoteButton::None;
}

RemoteButton* Teaching::PadButton(TypeRemoteButton b) {
    if (!PLAYER) return nullptr;
    // Gathers the pads again when the character has changed or the last search found none. Hidden
    // pads are kept in the list, so one that becomes active later is found without a new search.
    if (_pads.empty() || _padsOf.get() != PLAYER->character.get()) {
        _padsOf = PLAYER->character;
        _pads.clear();
        for (RemoteButton* r : PLAYER->GetComponentsInChildren<RemoteButton>(true))
            _pads.emplace_back(r);
    }
    for (const engine::Ref<RemoteButton>& r : _pads)
        if (r && r->typeButton == b && r->gameObject()->activeInHierarchy()) return r.get();
    return nullptr;
}

void Teaching::Update() {
    // Set in every state, so that the hold is in place before the first landing of the level.
    bool firstLessonDue = FirstLessonDue();
    if (Step::holdRobots && !firstLessonDue) {
        Step::holdRobots = false;
        Step::ReleaseHeld();
    }
    Step::holdRobots = firstLessonDue;
    if (PLAYER && PLAYER->pan() && PLAYER->pan() != _pan) {
        _pan = PLAYER->pan();
        _pan->stateUpdated.Subscribe(this, [this](engine::PanGesture& pan) {
            if (pan.state() == engine::PanGesture::State::Changed) _dragged = true;
        });
    }
    if (!Game::IsPlaying()) _dragged = false;

    Lesson next = ChooseLesson(_button);
    if (next != _lesson) Show(next);
    if (_lesson == Lesson::Aim) Drag();
    if (_lesson == Lesson::Power || _lesson == Lesson::Button) {
        RemoteButton* pad = PadButton(_button);
        PointAt(pad ? pad->GetComponent<engine::RectTransform>() : nullptr);
    }
}

void Teaching::OnPress(TypeRemoteButton b) {
    if (skipForRun || !DATAMANAGER || !PLAYER || !PLAYER->HaveButton(b)) return;
    if (b == TypeRemoteButton::Power && !DATAMANAGER->GetBool(StoredKeys::LESSON_DONE)) {
        // Only a press on a robot teaches what the button does.
        if (PLAYER->target()) PowerLearnt();
        return;
    }
    if (_lesson == Lesson::Button && b == _button) {
        _learnt |= b;
        Show(Lesson::None);
    }
}

void Teaching::PowerLearnt() {
    _learnt |= TypeRemoteButton::Power;
    Step::holdRobots = false;
    Step::ReleaseHeld();
    Show(Lesson::None);
}

void Teaching::Show(Lesson lesson) {
    _lesson = lesson;
    bool shown = lesson != Lesson::None;
    if (hand) hand->gameObject()->SetActive(shown);
    if (!tip) return;
    tip->gameObject()->SetActive(shown);
    using GameUtils::Texts;
    if (lesson == Lesson::Aim) tip->text = Texts::Get("teach.aim");
    // Power is owned from the start: a player who skipped its lesson gets the lesson, not "New button!".
    if (lesson == Lesson::Power || (lesson == Lesson::Button && _button == TypeRemoteButton::Power))
        tip->text = Texts::Get("teach.power");
    else if (lesson == Lesson::Button)
        tip->text = Texts::Format("teach.button", {{"prize", PowerMenu::Prize(_button)}});
}

void Teaching::Drag() {
    if (!hand || !_canvas) return;
    engine::Rect screen = _canvas->rootRect();
    // phase runs from 0 to 2 and sweep folds it into 0..1. At 2.4 s phase is 1.5 and sweep 0.5, so
    // the hand stands at 0.22 + 0.28 = 0.5 of the width. It turns at 0.22 and 0.78, and a full
    // cycle takes 3.2 s.
    float phase = std::fmod(engine::Time::time() / DRAG_SECONDS, 2.0f);
    float sweep = phase < 1 ? phase : 2 - phase;  // there and back
    hand->anchoredPosition = {screen.width * (0.22f + 0.56f * sweep), screen.height * 0.5f};
}

void Teaching::PointAt(engine::RectTransform* target) {
    engine::Rect rect;
    // With nothing to point at, the hand is hidden but the tip stays.
    if (!hand || !_canvas || !target || !target->GetScreenRect(rect)) {
        if (hand) hand->gameObject()->SetActive(false);
        return;
    }
    hand->gameObject()->SetActive(true);
    // The sine is shifted to 0..2 and multiplied by 20, so bob runs from 0 to 40 units and the
    // hand moves on one side of the target's centre.
    float bob = BOB_UNITS * 0.5f * (1 + std::sin(engine::Time::time() * 7));
    engine::Vector2 at = _canvas->ScreenToCanvas(rect.center());
    hand->anchoredPosition = {at.x, at.y - bob};
}

ENGINE_REGISTER_CLASS(Teaching);

}  // namespace Quovar
