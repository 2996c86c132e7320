/*
 * Wires the setting and controllers to bare objects, without layout, sprites or tap handlers, so
 * that tests can call the controllers directly and inspect the result. A test creates its engine,
 * calls Build once, then sets up a board and triggers a move. The order of boards, pieces, lines
 * and clips follows the real scene, because the components find them by index.
 */
#pragma once
// A small tic-tac-toe scene for the tests: the settings object with its two
// result panels and ad pop-up, and `skins` boards, each with its pieces,
// line images, two sound channels and four short clips. The computer's draws
// come from a queue the test fills (the engine's source once it is empty).
#include <deque>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/random/random.h"
#include "engine/ui/graphic.h"
#include "toys/physics/tictactoe/tris_board_setting.h"
#include "toys/physics/tictactoe/tris_controller.h"

namespace toys::testing {

// The controllers' draw callback keeps a pointer to this object, so it must not be copied or moved
// after Build and must live as long as they may draw.
struct TrisFixture {
  TrisBoardSetting* setting = nullptr;
  // Plain pointers to components that belong to the scene, in skin order.
  std::vector<TrisController*> boards;
  engine::GameObject* popUp = nullptr;
  std::deque<int> draws;  // the computer's next random cells
  // Counts queued and engine draws alike, including those that hit a taken cell. It stays at 0
  // when a rule picks the move.
  int drawsMade = 0;

  // Throws if the board was not built, which includes every call before Build.
  TrisController& board(int i = 0) { return *boards.at(i); }

  void Build(engine::Engine& engine, int skins = 3) {
    engine::Scene& scene = engine.CreateScene("TrisBoard");
    engine::Engine::BuildScope scope(engine);
    auto& root = scene.CreateUI("Settings");
    setting = &root.AddComponent<TrisBoardSetting>();
    setting->congratsPanel = &Hidden(scene, "CongratsPanel", root);
    setting->defeatedPanel = &Hidden(scene, "DefeatedPanel", root);
    popUp = &Hidden(scene, "CommercialAdPopUp", root);
    setting->countdown.placement = "TrisBoard_GamePlay";
    setting->countdown.commercialAdPopUp = popUp;
    // Shorter than the real scene's 90 seconds, so a test has less time to run through.
    setting->countdown.delayPopUpDisplay = 30;
    setting->countdown.resetTime = 30;
    for (int s = 0; s < skins; ++s) {
      auto& boardObject = scene.CreateUI("Board" + std::to_string(s), &root.transform());
      boardObject.SetActive(s == 0);
      auto& c = boardObject.AddComponent<TrisController>();
      // Three different colours let a test tell an untinted piece, an X line and an O line apart.
      c.colori = {engine::Color::White(), engine::Color::Blue(), engine::Color::Red()};
      for (int i = 0; i < 9; ++i) {
        c.xObj[i] = &Piece(scene, "X" + std::to_string(i), boardObject);
        c.oObj[i] = &Piece(scene, "O" + std::to_string(i), boardObject);
      }
      for (int i = 0; i < 8; ++i)
        c.lineeVittoria[i] = &Piece(scene, "Line" + std::to_string(i), boardObject);
      const char* clipNames[] = {"Win", "Draw", "Lose", "Place"};
      for (int i = 0; i < 4; ++i) c.suoni[i] = Clip(clipNames[i]);
      for (int ch = 0; ch < 2; ++ch) {
        auto& source = scene.Create("Channel" + std::to_string(ch), &boardObject.transform())
                           .AddComponent<engine::AudioSource>();
        source.SetPlayOnAwake(false);
        c.AudioSourcesClips.push_back(&source);
      }
      // Queued cells are returned unchecked, so a test can force a retry. With no rule in play,
      // cell 4 taken and 4, 7 queued, the O lands on 7 and drawsMade becomes 2.
      c.drawCell = [this] {
        ++drawsMade;
        if (draws.empty()) return engine::Random::Range(0, 9);
        int cell = draws.front();
        draws.pop_front();
        return cell;
      };
      // The fixture's list and the setting's lists grow together, so board(1) is also the
      // setting's skin 1.
      boards.push_back(&c);
      setting->TrisBoards.push_back(&boardObject);
      setting->trisControllers.push_back(&c);
      auto& button = scene.CreateUI("Skin" + std::to_string(s), &root.transform());
      setting->AdsIcon.push_back(&scene.CreateUI("AdIcon", &button.transform()));
      auto& mark = scene.CreateUI("Selected", &button.transform());
      mark.SetActive(s == 0);
      setting->SelectionImage.push_back(&mark);
    }
  }

  static engine::GameObject& Hidden(engine::Scene& scene, const std::string& name,
                                    engine::GameObject& parent) {
    auto& go = scene.CreateUI(name, &parent.transform());
    go.SetActive(false);
    return go;
  }
  // The Image is needed even without a sprite, because fades run on it and tests look it up to see
  // which piece is fading.
  static engine::GameObject& Piece(engine::Scene& scene, const std::string& name,
                                   engine::GameObject& parent) {
    auto& go = Hidden(scene, name, parent);
    go.AddComponent<engine::Image>();
    return go;
  }
  // A 0.2 s tone, so a channel is busy for a while after it starts.
  static engine::AudioClipPtr Clip(const std::string& name) {
    engine::ClipRecipe recipe;
    recipe.name = name;
    recipe.parts.push_back(engine::SoundPart{});
    return engine::AudioClip::Synthesize(recipe);
  }
};

}  // namespace toys::testing
