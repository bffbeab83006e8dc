// Teaching: shows a new player how to play, with a pointing hand over the game that never takes a
// touch. On the first level, until the lesson is done once: the hand drags across the screen until the
// player aims at a robot, then points at the Power button until it is pressed on a robot; meanwhile
// the first step's robots wait (Step::holdRobots), so an idle new player is not beaten. Later, the
// first time the player owns a new button (not one of the starting set), the hand points at it until
// it is used. A lesson is done only when the level it was given on is won: a lost level's retry gives
// it again. What was taught is kept in the progress store ("TEACHING": the first lesson done;
// "TAUGHTBUTTONS": the buttons shown).
#pragma once

#include <vector>

#include "core/game.h"
#include "core/qv_behaviour.h"
#include "player/type_remote_button.h"

namespace engine {
class Canvas;
class PanGesture;
class RectTransform;
class Text;
}  // namespace engine

namespace Quovar {

class Character;
class RemoteButton;

class Teaching : public QVBehaviour {
    ENGINE_CLASS(Teaching, QVBehaviour)

    enum class Lesson { None, Aim, Power, Button };

    engine::Ref<engine::RectTransform> hand;  // the pointer; its pivot is the fingertip
    engine::Ref<engine::Text> tip;            // the line beside it (on its own object)

    // For one run (--no-teaching, --autoplay): nothing is taught, the robots never wait.
    static inline bool skipForRun = false;

    Lesson lesson() const { return _lesson; }
    TypeRemoteButton pointedButton() const { return _button; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::ClassBuilder<Teaching>& c);
    static void ResetClassState() { skipForRun = false; }

private:
    // The lesson due now and, for Power and Button, the button it points at.
    Lesson ChooseLesson(TypeRemoteButton& button);
    TypeRemoteButton NextButtonToShow();
    // The start of a step (its robots not yet woken) or between steps: when a new lesson may begin.
    static bool QuietMoment();
    RemoteButton* PadButton(TypeRemoteButton b);
    void OnPress(TypeRemoteButton b);
    void PowerLearnt();
    bool FirstLessonDue() const;
    void OnStateChange(Game::States s);
    // Stores the lessons learnt during the level just won.
    void CommitLearnt();
    void Show(Lesson lesson);
    void PointAt(engine::RectTransform* target);
    void Drag();

    Lesson _lesson = Lesson::None;
    TypeRemoteButton _button = TypeRemoteButton::None;
    // The player's pad buttons, inactive ones too, gathered again when the character changes (a skin).
    std::vector<engine::Ref<RemoteButton>> _pads;
    engine::Ref<Character> _padsOf;
    engine::Ref<engine::Canvas> _canvas;
    engine::PanGesture* _pan = nullptr;  // the player's drag, listened to once it exists
    bool _dragged = false;               // the player has dragged to aim during this level
    // The buttons whose lesson was followed during this level; stored once the level is won.
    TypeRemoteButton _learnt = TypeRemoteButton::None;
};

}  // namespace Quovar
