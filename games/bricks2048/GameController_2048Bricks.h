#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/BrickPath.h"
#include "framework/Callback.h"
#include "framework/HoldSet.h"
#include "games/bricks2048/Bricks2048Model.h"
#include "games/bricks2048/Bricks2048Plan.h"
#include "games/bricks2048/Bricks2048Rules.h"
#include "games/bricks2048/GameState2048Bricks.h"
#include "platform/Coords.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace brickyard {

class Brick;
class GameObject;
class NumberedBrick;
class RectTransform;

// The 2048-bricks game on screen: one brick at a time enters at the top of the middle
// column and falls a cell at a time; the player shifts it, sends it to a tapped column or
// drops it fast. The rules are the model's (Bricks2048Model): the controller runs the fall
// by the clock, turns keys and taps into the model's steps, and when the brick can fall no
// further takes the whole turn from the model as a plan, stores its end at once (with the
// coins it wins, in one transaction) and then plays it. Boosters and the last chance go
// the same way. A game torn down mid-turn therefore resumes at the turn's end.
//
// The fall and the player's commands stop while anything holds them (`holds`): a
// landing, a merge, a settle, a blast, an armed Undo, a lost game. Each holder releases
// only its own hold, so the brick moves again only once none is left. Input that comes
// while a plan plays is not taken; a booster tapped then acts on the turn's end.
class GameController_2048Bricks : public BaseGameController<GameState2048Bricks> {
public:
    // What stops the fall and the input.
    enum class Hold : std::uint8_t {
        Landing,    // the falling brick's landing animation
        Merge,      // a plan's merge passes and falls, from the first to its end
        Settle,     // hanging bricks falling
        Blast,      // an explosion whose neighbours have not gone yet
        ArmedUndo,  // the Undo booster waits for its Down
        GameOver,   // the game is lost
        Locked,     // shown under its purchase offer
    };

    using Plan = Bricks2048Plan;

    // Authored.
    float speed = 1.5f;       // cells per second
    float fallSpeed = 25.0f;  // cells per second after Down
    Ref<RectTransform> fieldBackGround;
    Ref<GameObject> nextBrickPoint;
    Ref<GameObject> columnsParent;
    const Template* columnPrefab = nullptr;
    bool spawnColumns = true;

    // Play state.
    Ref<NumberedBrick> nextBrick;
    Ref<NumberedBrick> currentBrick;
    Coords currentBrickCoords;
    float timeSinceMoveDown = 0.0f;
    bool isFalling = false;
    HoldSet<Hold> holds;

    // Whether anything stops the fall and the input.
    bool IsAnimating() const { return holds.Any(); }
    // The falling brick, or null between a landing and the next brick (and once lost).
    NumberedBrick* CurrentBrick() const;
    Coords SpawnCell() const { return Bricks2048Rules::SpawnCell(bricksCount); }
    // The game's model: the position the screen shows, or is about to show.
    const Bricks2048Model* Model() const { return model_.get(); }

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    void LastChance(const brickyard::LastChance& lastChance) override;
    void OnLastChanceCompleted() override;
    void HighlightBoosterTarget(BoosterType type, bool active) override;
    void HighlightField(bool active) override;
    void HighlightBricks(bool active) override;
    void BoosterExecute(Component* target) override;
    void OnClearGame() override;
    void OnLockChanged() override;

    // ---- own operations ----
    static std::int32_t GetRandomNumber() { return Bricks2048Rules::GetRandomNumber(); }
    static std::int32_t GetColorIndex(std::int32_t number) {
        return Bricks2048Rules::GetColorIndex(number);
    }
    NumberedBrick& SpawnBrick(Coords coords, std::int32_t number);
    void SpawnNextBrick();
    void SpawnColumns();

    void OnLeft();
    void OnRight();
    void OnDown();
    void OnTapMove(std::int32_t column);
    void Move(std::int32_t column);
    void MoveHorizontally(std::int32_t delta);
    void MoveDown();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    using Turn = std::shared_ptr<const Plan>;
    struct PassShown;

    // Forgets everything a running plan left behind: pending steps, holds of the board,
    // bricks on their way, the falling brick.
    void ResetBoard();
    // Builds the bricks of the model's position: the board (or the one given, which a plan
    // starts from), the falling brick, the next number.
    void ShowPosition();
    void ShowPosition(const Bricks2048Model::Board& board);
    // Runs the fall each frame, as a steady routine or, after Down, as one that `settle`
    // waits for.
    void StartFall(bool fast);
    void FallFrame();
    void ShowFallingCell();
    void Land();

    // Stores a decided plan's end with the coins it wins, in one transaction.
    void Commit(const Plan& plan);
    // Plays a decided plan from its landing or its clear to its end.
    void Play(Turn turn);
    void OnLanded(const Turn& turn);
    void PlayClear(const Turn& turn);
    void PlayChain(const Turn& turn);
    void PlayPass(const Turn& turn, std::size_t index);
    void OnGroupArrived(const std::shared_ptr<PassShown>& shown, const Plan::Group& group);
    void OnGroupMerged(const std::shared_ptr<PassShown>& shown, const Plan::Group& group);
    void PlayFalls(const std::vector<Plan::Fall>& falls, Callback then);
    void EndPlan(const Turn& turn);
    // Shows the position a plan still playing ends in at once, so that a booster acts on
    // what is stored.
    void FinishPlan();
    void ShowEnd(const Plan& plan);
    void Lose();

    // The cell a tapped brick stands for: the one it holds on the shown board, else the
    // one under it.
    Coords CellOf(const Brick& brick) const;
    void SetRaycast(NumberedBrick& brick, bool on);
    void ShowNextNumber(std::int32_t number);

    std::unique_ptr<Bricks2048Model> model_;
    Turn playing_;
    RoutineId fallRoutine_ = 0;
    struct InputSubscriptions {
        Subscription left, right, down, move;
    };
    std::optional<InputSubscriptions> inputs_;
};

}  // namespace brickyard
