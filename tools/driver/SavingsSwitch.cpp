/*
 * Keeps a second import of each game model, made with the opposite joined-vertices setting. It
 * also keeps a second build of each lit shader with TEST_EVERY_LIGHT, so apply can trade them in
 * when a saving flips. The constructor flips the game's joined flag only while it imports, then
 * restores it. apply stores the new savings in the game and trades meshes or programs only when
 * the matching flag differs from what is in place. It then records the new state. The destructor
 * applies the default savings.
 */
#include "tools/driver/SavingsSwitch.hpp"

#include "app/GameState.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "world/Player.hpp"

#include <cstddef>
#include <string>
#include <utility>

SavingsSwitch::SavingsSwitch() : joined(game.savings.joinedVertices), reachKnown(true) {
    Model* hands = game.player ? game.player->getLeftHand()->getModel() : nullptr;
    // Imports read the game's flag, so it is flipped around the twin imports and restored after
    // them.
    game.savings.joinedVertices = !joined;
    for (Model* model : {game.modelBox, game.modelTree, game.modelEyeball, game.modelGrass, game.modelBoat,
                         game.modelCoin, hands}) {
        if (model) {
            twins.push_back({model,
                             std::make_unique<Model>(model->path.c_str(), model->upNormals, model->cullFaces),
                             model == hands});
        }
    }
    game.savings.joinedVertices = joined;

    for (Shader* shader : {game.shaderModel, game.shaderTerrain, game.shaderCoin}) {
        if (shader) {
            programTwins.push_back({shader, shader->rebuiltWith({"TEST_EVERY_LIGHT"})});
        }
    }
}

SavingsSwitch::~SavingsSwitch() {
    apply(FrameSavings{});
}

void SavingsSwitch::apply(const FrameSavings& savings) {
    game.savings = savings;
    if (savings.joinedVertices != joined) {
        tradeMeshes();
        joined = savings.joinedVertices;
    }
    if (savings.lightReach != reachKnown) {
        tradePrograms();
        reachKnown = savings.lightReach;
    }
}

void SavingsSwitch::tradePrograms() {
    for (ProgramTwin& twin : programTwins) {
        // Uniform values go to the other build before the trade, so the program that takes over
        // holds what the game last set.
        twin.otherBuild->takeUniformsFrom(*twin.shader);
        twin.shader->trade(*twin.otherBuild);
    }
}

void SavingsSwitch::tradeMeshes() {
    // A restart gives the new player hands of its own, imported as the saving then stood; the
    // hands of the player that went are no longer there to trade with.
    const Model* hands = game.player ? game.player->getLeftHand()->getModel() : nullptr;
    // Counting down keeps the indices still to visit valid when an entry is erased.
    for (size_t i = twins.size(); i-- > 0;) {
        Twin& twin = twins[i];
        if (twin.isHands && twin.model != hands) {
            twins.erase(twins.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A second swap puts the original meshes back, which is how switching the saving back
        // undoes the trade.
        std::swap(twin.model->meshes, twin.otherImport->meshes);
    }
}

// A member pointer picks the flag: allBut(&FrameSavings::keptShadow) gives the defaults with only
// keptShadow off.
FrameSavings SavingsSwitch::allBut(bool FrameSavings::*saving) {
    FrameSavings savings;
    savings.*saving = false;
    return savings;
}

FrameSavings SavingsSwitch::noneOf() {
    FrameSavings savings;
    // Only the eleven flags named here are cleared; any other member of FrameSavings keeps its
    // default.
    for (bool FrameSavings::*saving :
         {&FrameSavings::terrainChunks, &FrameSavings::keptShadow, &FrameSavings::joinedVertices,
          &FrameSavings::uniformTable, &FrameSavings::textWithoutWait, &FrameSavings::lightReach,
          &FrameSavings::noWindowColourClear, &FrameSavings::simplerTreesAndEyes,
          &FrameSavings::seaEveryOtherFrame, &FrameSavings::comparedShadowRead,
          &FrameSavings::fineGroundReads}) {
        savings.*saving = false;
    }
    return savings;
}
