/*
 * Works on state the game owns: the slots, the shape dealt to each and its rotation, kept in
 * vectors that share one index. Deal fills them and leaves the building to the caller's spawn, for
 * which Build lays out the bricks. After a drop, Land moves the bricks to the board and Release
 * then frees the slot; the other way round, Land would find no bricks. AllUsed and Report know a
 * used slot by its empty brick list, not by the -1 in figures, so both marks must change together.
 */
#include "framework/FigureSlots.h"

#include <algorithm>

#include "framework/BaseGameController.h"
#include "framework/FigureController.h"
#include "framework/GameState.h"
#include "framework/NumberedBrick.h"
#include "framework/Saturating.h"
#include "framework/boosters/RemoveFigure.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"

namespace brickyard {

void FigureSlots::Listen(BaseGameController<void>& game, const Slots& slots,
                         const std::function<void(FigureController&)>& onRelease) {
    for (const auto& slot : slots) {
        slot->PointerUp.Subscribe(onRelease, game);
        // The lambda holds the game by reference, so the subscription must not outlive it.
        slot->PointerClick.Subscribe(
            [&game](FigureController& figure) { game.OnHighlightedTargetClick(&figure); }, game);
    }
}

void FigureSlots::Deal(const Slots& slots, std::int32_t shapeCount,
                       std::vector<std::int32_t>& figures, std::vector<float>& rotations,
                       const Spawn& spawn) {
    // Overwrites the last deal and gives both vectors one entry per slot, which the loop's
    // unchecked indexing needs.
    figures.assign(slots.size(), -1);
    rotations.assign(slots.size(), 0.0f);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::int32_t shape = Random::Range(0, shapeCount);
        // Drawn after the shape, slot by slot; another order would deal other figures from the
        // same random sequence. The turn is 0, 90, 180 or 270.
        const float rotation = static_cast<float>(Random::Range(0, 4) * 90);
        spawn(*slots[i], shape, rotation);
        figures[i] = shape;
        rotations[i] = rotation;
    }
}

void FigureSlots::Build(FigureController& figure, const Template& brickPrefab, const Shape& shape,
                        float rotation, std::int32_t cellsAcross,
                        const std::function<void(NumberedBrick&)>& paint) {
    RectTransform& slot = figure.slotRect();
    // Slots are used again, so the last figure's turn is cleared before the new layout.
    slot.localRotation = 0.0f;
    const auto rows = static_cast<std::int32_t>(shape.size());
    // The shape needs at least one row, and no row shorter than the first.
    const auto columns = static_cast<std::int32_t>(shape.front().size());
    const Vec2 pitch = slot.Size() / static_cast<float>(cellsAcross);
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            // r counts from the bottom while shape row 0 is the top: with 3 rows, r = 0 reads
            // shape[2].
            if (shape[static_cast<std::size_t>(rows - 1 - r)][static_cast<std::size_t>(c)] != 1)
                continue;
            auto& brick = Instantiate<NumberedBrick>(brickPrefab, &figure.gameObject());
            figure.bricks.emplace_back(brick);
            RectTransform& rect = brick.rectTransform();
            rect.SetAnchors({0.5f, 0.5f});
            // The first term is the cell's lower left corner measured from the slot's centre, the
            // second moves on to the brick's pivot. With 3 columns, a pitch of 60 and a pivot of
            // 0.5, x is -60, 0 and 60.
            rect.anchoredPosition = {
                pitch.x * (static_cast<float>(c) - static_cast<float>(columns) * 0.5f) +
                    pitch.x * rect.pivot->x,
                pitch.y * (static_cast<float>(r) - static_cast<float>(rows) * 0.5f) +
                    pitch.y * rect.pivot->y};
            paint(brick);
        }
    }
    figure.Rotate(rotation);
}

std::vector<Ref<NumberedBrick>> FigureSlots::Land(BaseGameController<void>& game, GameState& state,
                                                  FigureController& figure,
                                                  const std::vector<Coords>& cells) {
    GameObject& board = game.fieldTransform->gameObject();
    std::vector<Ref<NumberedBrick>> placed;
    // Brick i goes to cells[i], so cells needs at least as many entries as the figure has bricks.
    for (std::size_t i = 0; i < figure.bricks.size(); ++i) {
        NumberedBrick& brick = *figure.bricks[i];
        RectTransform& rect = brick.rectTransform();
        rect.localRotation = 0.0f;
        brick.gameObject().SetParent(&board, false);
        game.PlaceInCell(rect, cells[i]);
        game.field.at(cells[i]) = brick;
        game.ListenToTaps(brick);
        placed.emplace_back(brick);
        // Each brick raises StateUpdate once, after it has entered the field; at the type's limit
        // the score stays put instead of overflowing.
        state.SetScore(Saturating::Add(state.Score(), 1));
    }
    return placed;
}

void FigureSlots::Release(const Slots& slots, std::vector<std::int32_t>& figures,
                          FigureController& figure) {
    MarkUsed(slots, figures, figure);
    // Landed bricks hang under the board by now, so the slot just forgets them.
    figure.bricks.clear();
    figure.ResetPosition();
}

void FigureSlots::MarkUsed(const Slots& slots, std::vector<std::int32_t>& figures,
                           const FigureController& figure) {
    // For a figure that is in no slot, the -1 becomes a huge index and at() throws instead of
    // writing out of bounds.
    figures.at(static_cast<std::size_t>(IndexOf(slots, figure))) = -1;
}

void FigureSlots::RemoveAll(const Slots& slots) {
    for (const auto& slot : slots) RemoveFigure::Execute(*slot);
}

bool FigureSlots::AllUsed(const Slots& slots) {
    // Also true when there are no slots at all.
    return std::all_of(slots.begin(), slots.end(),
                       [](const Ref<FigureController>& slot) { return slot->bricks.empty(); });
}

int FigureSlots::IndexOf(const Slots& slots, const FigureController& figure) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].Get() == &figure) return static_cast<int>(i);
    }
    return -1;
}

Json FigureSlots::Report(const Slots& slots, const std::vector<std::int32_t>& figures,
                         const std::vector<float>& rotations,
                         const std::function<void(const FigureController&, Json&)>& addOwn) {
    Json report = Json::array();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const FigureController* figure = slots[slot].Get();
        if (!figure || figure->bricks.empty()) {
            // The null keeps array positions equal to slot numbers: with the middle of three slots
            // used, the report is entry, null, entry.
            report.push_back(nullptr);
            continue;
        }
        Json entry = {{"slot", slot}};
        // A vector shorter than the slots leaves its member out of the entry.
        if (slot < figures.size()) entry["shape"] = figures[slot];
        if (slot < rotations.size()) entry["rotation"] = rotations[slot];
        addOwn(*figure, entry);
        // Set after addOwn, so the game's own members cannot replace the path.
        entry["path"] = figure->gameObject().Path();
        report.push_back(std::move(entry));
    }
    return report;
}

}  // namespace brickyard
