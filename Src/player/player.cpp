/*
 * Ties the character to input: Awake picks a skin and settles which buttons are owned, Start hooks
 * up the drag gesture, and Update recasts the aim ray to refresh target and line. The aim line,
 * animator and power marker are cached from inside the character, so they must be read again
 * whenever the character is replaced. A press arrives through RemoveEvent::onPressButton, is
 * checked against the owned set and ends in the action of its table row. Ownership is held twice,
 * as the set in play and the set to be saved, which keeps the run options out of the save.
 */
#include "player/player.h"

#include <cmath>

#include "core/data_manager.h"
#include "core/game.h"
#include "core/game_sounds.h"
#include "core/map.h"
#include "core/resources_manager.h"
#include "enemies/enemy.h"
#include "engine/anim/animator.h"
#include "engine/input/gestures.h"
#include "engine/input/screen.h"
#include "engine/object/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/trace.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/world/instantiate.h"
#include "player/button_action.h"
#include "player/button_id.h"
#include "player/character.h"
#include "player/remote_button_table.h"
#include "player/remove_event.h"
#include "powers/cat_power.h"
#include "powers/disco_power.h"
#include "powers/impale_power.h"
#include "powers/orbital_power.h"
#include "powers/portal_power.h"
#include "powers/tornado_power.h"
#include "services/qv_manager.h"
#include "services/vibration_manager.h"

namespace Quovar {

namespace {
// Exists for its initialiser, which registers the reset of the static run options at program
// start; the value itself is never read.
[[maybe_unused]] const bool resetFlags = engine::OnResetClassState(&Player::ResetClassState);

TypeRemoteButton AllButtons() {
    TypeRemoteButton all = TypeRemoteButton::None;
    for (TypeRemoteButton b : AllRemoteButtons())
        all |= b;
    return all;
}
}  // namespace

void Player::Describe(engine::ClassBuilder<Player>& c) {
    c.Field("aimNull", &Player::aimNull);
    c.Field("prefCatProjectil", &Player::prefCatProjectil)
        .Required()
        .Carrying<CatPower>()
        .CarryingInChildren<engine::Animator>();
    c.Field("prefOrbitalPower", &Player::prefOrbitalPower).Required().Carrying<OrbitalPower>();
    c.Field("prefTornadoPower", &Player::prefTornadoPower).Required().Carrying<TornadoPower>();
    c.Field("prefImpalePower", &Player::prefImpalePower).Required().Carrying<ImpalePower>();
    c.Field("prefPortalPower", &Player::prefPortalPower).Required().Carrying<PortalPower>();
    c.Field("prefDiscoPower", &Player::prefDiscoPower).Required().Carrying<DiscoPower>();
    c.Field("character", &Player::character);
    // Holds the scene's set until Awake copies it as the starting set and may then replace it.
    c.Field("_currentButtonUnlock", &Player::_currentButtonUnlock);
}

// ---- creation -----------------------------------------------------------------------------------

void Player::Awake() {
    QVBehaviour::Awake();
    RemoveEvent::onPressButton.Subscribe(this, [this](TypeRemoteButton b) { UseButton(b); });

    // The last used skin is looked up by object name; with no saved name, or one the catalogue no
    // longer lists, the first entry is used.
    Character* skin = nullptr;
    if (ResourcesManager* rm = RESOURCESMANAGER.get()) {
        std::string last = DATAMANAGER && DATAMANAGER->SaveLastSkinExist() ? DATAMANAGER->GetLastSkin() : "";
        for (auto& s : rm->Skin)
            if (s && !last.empty() && s->gameObject()->name() == last) {
                skin = s.get();
                break;
            }
        if (!skin && !rm->Skin.empty()) skin = rm->Skin.front().get();
    }
    if (skin)
        ChangeSkin(skin);
    else
        engine::Log::Error("[PLAYER] the level catalogue lists no skin: the player has no character");

    // Taken before the save and the run options below overwrite the set, otherwise
    // startingButtons() would report those instead of the scene's set.
    _startingButtons = _currentButtonUnlock;
    _storedButtonUnlock = _currentButtonUnlock;
    // A save replaces the scene's buttons rather than adding to them, in both sets.
    if (DATAMANAGER && DATAMANAGER->SaveButtonExist()) {
        if (std::optional<TypeRemoteButton> saved = DATAMANAGER->GetButton()) {
            _currentButtonUnlock = *saved;
            _storedButtonUnlock = *saved;
            ActiveButton(_currentButtonUnlock);
        }
    }
    // The run options change only the set in play. _storedButtonUnlock keeps its value, so a later
    // AddButton saves the real set plus the new button. When both options are given,
    // unlockAllForRun is applied last and wins.
    if (buttonsForRun) {
        _currentButtonUnlock = *buttonsForRun;
        ActiveButton(_currentButtonUnlock);
    }
    if (unlockAllForRun) {
        _currentButtonUnlock = AllButtons();
        ActiveButton(_currentButtonUnlock);
    }
}

void Player::Start() {
    character = GetComponentInChildren<Character>();
    RereadCharacterParts();
    InitPan();
}

void Player::OnDestroy() {
    // The gesture's callback captures this player, so it has to leave the gesture system before
    // the player goes.
    if (_playerPan) engine::Gestures::Remove(_playerPan);
    QVBehaviour::OnDestroy();
}

// Refreshes the references into the live character; call it after each assignment to character.
// Without a character the old references stay. The off marker is taken by position, as the first
// child of buttonPowerObject, so reordering that object's children changes what gets shown.
void Player::RereadCharacterParts() {
    Character* c = character.get();
    if (!c) return;
    _aimLine = c->GetComponentInChildren<engine::LineRenderer>();
    _aimStartPos = _aimLine ? _aimLine->transform() : nullptr;
    _animator = c->GetComponentInChildren<engine::Animator>();
    engine::GameObject* power = c->buttonPowerObject.get();
    _buttonPowerOff = power && power->transform()->childCount() > 0
                          ? power->transform()->GetChild(0)->gameObject()
                          : nullptr;
}

// Takes a catalogue entry to copy, not a live character: its name is saved as the last skin, the
// current character is destroyed and the copy becomes a child of the player. The cached parts and
// the key list point into the old character, so both are rebuilt before the charges are shown.
void Player::ChangeSkin(Character* c) {
    if (!c) return;
    if (DATAMANAGER) DATAMANAGER->SetLastSkin(c->gameObject()->name());
    if (character) engine::Destroy(character->gameObject());
    character = engine::Instantiate(c, transform());
    RereadCharacterParts();
    _allButtons.clear();
    if (character)
        for (ButtonId* key : character->GetComponentsInChildren<ButtonId>())
            _allButtons.emplace_back(key);
    // The new remote shows its template's count ("3/3") and an unpressed key: show this level's charges.
    ShowPowerLimit();
    // The set is read when the callback runs, not now. During Awake that means the keys lit are
    // those left after the save and the run options were applied.
    InvokeCallback(0.1f, [this] { ActiveButton(_currentButtonUnlock); });
}

// Lights the keys named in i and leaves the others as they are, which lets AddButton pass just the
// new button.
void Player::ActiveButton(TypeRemoteButton i) {
    Character* c = character.get();
    if (!c) return;
    for (auto& key : _allButtons)
        if (key && HasFlag(i, key->id)) key->ActiveButton(c->matActiveButton.get(), c->colorActiveIcon);
}

// ---- aiming ----------------------------------------------------------------------------------------

void Player::InitPan() {
    // A second gesture would apply each drag twice, so repeated calls do nothing.
    if (_playerPan) return;
    _playerPan = std::make_shared<engine::PanGesture>();
    _playerPan->minMovement = 0;
    _playerPan->stateUpdated.Subscribe(this, [this](engine::PanGesture& pan) {
        if (pan.state() != engine::PanGesture::State::Changed) return;
        ApplyDrag(pan.deltaPosition());
    });
    engine::Gestures::Add(_playerPan);
    engine::Gestures::SetShowTouches(false);
}

void Player::ApplyDrag(engine::Vector2 delta) {
    Character* c = character.get();
    if (!c) return;
    engine::Vector3 e = c->transform()->localEulerAngles();
    // Scales the drag by screen height so that the same share of the screen gives the same turn.
    // At a height of 2688, 100 pixels turn 10 degrees; at 1344, s is 0.5 and 50 pixels are enough
    // for those 10 degrees.
    float s = float(engine::Screen::height()) / 2688.0f;
    engine::Vector3 turned = e + engine::Vector3{-delta.y, delta.x, 0} / s * 0.1f;
    // Only the pitch is limited, to 40 degrees either way; the yaw can go all the way round.
    float pitch = ClampAngle(turned.x, -40, 40);
    c->transform()->SetLocalEulerAngles({pitch, turned.y, turned.z});
}

// Limits an angle that wraps at 360, given a negative from and a positive to. Values above 180
// count as negative angles and are held to from + 360. With -40 and 40: 50 gives 40, 310 gives 320
// (that is -40), and -5 becomes 355 and stays there.
float Player::ClampAngle(float angle, float from, float to) {
    if (angle < 0) angle += 360;
    if (angle > 180) return std::max(angle, from + 360);
    return std::min(angle, to);
}

void Player::Update() {
    UpdateTargeting();
}

bool Player::CastAim(engine::RaycastHit& hit) const {
    if (!_aimStartPos) return false;
    static const int kAimMask = engine::LayerMask::GetMask({"Default"});
    return engine::Physics::Raycast(_aimStartPos->position(), _aimStartPos->forward(), _range, kAimMask, hit);
}

void Player::UpdateTargeting() {
    if (!character || !_aimStartPos) return;
    engine::RaycastHit hit;
    Enemy* hitEnemy = nullptr;
    // Full range is the default end of the line; it is shortened only to the hit point on an
    // enemy. Hitting anything else counts as no target.
    engine::Vector3 end = _aimStartPos->position() + _aimStartPos->forward() * _range;
    if (CastAim(hit) && hit.collider) {
        // The collider may sit on a child of the robot, hence the search through its parents.
        hitEnemy = hit.collider->GetComponentInParent<Enemy>();
        if (hitEnemy) end = hit.point;
    }
    if (hitEnemy)
        SetTarget(hitEnemy);
    else if (_target)
        LoseTarget();
    SetLineRenderer(end);
}

void Player::SetTarget(Enemy* enemy) {
    // UpdateTargeting calls this each frame the ray is on an enemy, so the trace is written only
    // on a change. The colour is set every time, which also covers the new aim line that arrives
    // with a new skin.
    bool changed = _target.get() != enemy;
    _target = enemy;
    if (_aimLine && character) _aimLine->SetColorGradient(character->lasterActif);
    if (changed)
        engine::Trace::Record("target", {{"robot", enemy ? engine::Json(enemy->name()) : engine::Json()}});
}

void Player::LoseTarget() {
    bool changed = bool(_target);
    _target = nullptr;
    if (_aimLine) _aimLine->SetColorGradient(aimNull);
    if (changed) engine::Trace::Record("target", {{"robot", nullptr}});
}

// Drops the target only if it is this very enemy; a call about another robot leaves the aim alone.
void Player::TestLoseTarget(Enemy* enemy) {
    if (enemy && _target.get() == enemy) LoseTarget();
}

void Player::SetLineRenderer(engine::Vector3 endPos) {
    if (!_aimLine || !_aimStartPos) return;
    if (_aimLine->positionCount() < 2) _aimLine->SetPositionCount(2);
    _aimLine->SetPosition(0, _aimStartPos->position());
    _aimLine->SetPosition(1, endPos);
}

// ---- presses and charges ---------------------------------------------------------------------------

void Player::UseButton(TypeRemoteButton button) {
    // Comes before the ownership check, so a locked button also vibrates, provided something is
    // targeted.
    if (_target && QVMANAGER && QVMANAGER->vibrationManager())
        QVMANAGER->vibrationManager()->LightImpact(0.03f, "");
    if (!HaveButton(button)) return;
    engine::Ref<engine::Animator> animator = _animator;
    std::string trigger = ToString(button);
    // One shared slot, overwritten by each owned press and filled before the action starts so that
    // it is ready for it. The animator reference is copied and tested when called, since the skin
    // may have been replaced by then.
    ButtonAction::onComplete = [animator, trigger] {
        if (animator) animator->SetTrigger(trigger);
    };
    const RemoteButtonDef* row = FindRemoteButton(button);
    if (!row) return;  // None or a combination: nothing to do
    if (row->pressSound) GameSounds::Play(*row->pressSound);
    row->action(*this);
}

Enemy* Player::target() const {
    return _target.get();
}

bool Player::HaveButton(TypeRemoteButton b) const {
    return HasFlag(_currentButtonUnlock, b);
}

// Adds to both sets but saves only the stored one: in a run with everything unlocked, the save
// gains this one button and not the whole set.
void Player::AddButton(TypeRemoteButton i) {
    _currentButtonUnlock |= i;
    _storedButtonUnlock |= i;
    ActiveButton(i);
    if (DATAMANAGER) DATAMANAGER->SetButtonSave(_storedButtonUnlock);
}

void Player::ChangePowerLimit(bool reset, int modifier) {
    Character* c = character.get();
    engine::GameObject* key = c ? c->buttonPowerObject.get() : nullptr;
    // A reset makes modifier the new maximum and zeroes the count, and the shared addition below
    // then fills it: (true, 3) gives 3/3, and a following (false, -1) gives 2/3.
    if (reset) {
        _powerLimit = 0;
        _powerLimitMax = modifier;
        if (key) {
            // A press-in tween still running would go on flattening the key after its scale is
            // restored.
            engine::Tweens::Kill(key->transform());
            key->transform()->SetLocalScale(engine::Vector3::one());
        }
        if (_buttonPowerOff) _buttonPowerOff->SetActive(false);
    }
    _powerLimit += modifier;
    if (c && c->tPowerLimit) c->tPowerLimit->text = PowerLimitText();
    // With charges left the work ends here; below, the remote is put in its spent state, with the
    // marker on and the key sinking to 0.45 of its depth. A reset with 0 gets there too.
    if (_powerLimit > 0) return;
    _powerLimit = 0;
    if (_buttonPowerOff) _buttonPowerOff->SetActive(true);
    if (key) engine::Tweens::Scale(key->transform(), engine::Vector3{1, 1, 0.45f}, 0.25f);
}

std::string Player::PowerLimitText() const {
    return std::to_string(_powerLimit) + "/" + std::to_string(_powerLimitMax);
}

// Sets the same end states as ChangePowerLimit but without a tween, because a remote that has just
// been created should not replay the key sinking.
void Player::ShowPowerLimit() {
    Character* c = character.get();
    if (!c) return;
    if (c->tPowerLimit) c->tPowerLimit->text = PowerLimitText();
    const bool spent = _powerLimit <= 0;
    if (_buttonPowerOff) _buttonPowerOff->SetActive(spent);
    if (engine::GameObject* key = c->buttonPowerObject.get())
        key->transform()->SetLocalScale(spent ? engine::Vector3{1, 1, 0.45f} : engine::Vector3::one());
}

// Parents the new object to the current map, and returns null when there is no prefab or no map,
// so callers must check the result.
engine::GameObject* Player::CreateObject(engine::GameObject* pref, engine::Vector3 pos) {
    Map* map = GAME ? GAME->map.get() : nullptr;
    if (!pref || !map) return nullptr;
    return engine::Instantiate(pref, pos, engine::Quaternion::identity(), map->transform());
}

void Player::LaunchBezier(engine::GameObject* moveObj, engine::Vector3 endPos, float sizeY, float time,
                          std::function<void()> onComplete) {
    StartCoroutine(ButtonAction::SimpleBezier(moveObj, endPos, sizeY, time, std::move(onComplete)));
}

ENGINE_REGISTER_CLASS(Player);

}  // namespace Quovar
