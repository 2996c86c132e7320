#pragma once
// The coin purse (saved under "coinBalance") and the coin label that counts up to it.
#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "games/blockpuzzle/kit.h"

namespace blockpuzzle {

inline constexpr const char* kCoinBalanceKey = "coinBalance";

class CurrencyManagerBlockPuzzle : public SingletonBlockPuzzle<CurrencyManagerBlockPuzzle> {
 public:
  static inline engine::Event<int> OnCoinBalanceUpdated;
  int InitialCoinBalance = 100;
  int coinBalance = 0;

  int GetCoinBalance() const { return coinBalance; }
  void AddCoinBalance(int coinBalanceToIncrease);
  // False, and nothing stored or raised, when the balance does not cover the amount.
  bool deductBalance(int coinBalanceToDeduct);

  void Awake() override;

 private:
  void Store();
};

class CoinBalanceBlockPuzzle : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> txtCoinBalance;

  void OnEnable() override;

 private:
  engine::Routine CountTo(int target);
};

}  // namespace blockpuzzle
