/*
 * Keeps the coin balance in step with the preferences and tells listeners about each change; the
 * label listens while enabled and counts up or down to the new figure.
 */
#include "games/blockpuzzle/currency.h"

#include "engine/core/math.h"
#include "engine/prefs/prefs.h"
#include "games/blockpuzzle/data/number_format.h"

namespace blockpuzzle {

using engine::Prefs;

void CurrencyManagerBlockPuzzle::Awake() {
  // A second instance leaves here without loading a balance.
  if (!ClaimInstance()) return;
  coinBalance = Prefs::GetInt(kCoinBalanceKey, InitialCoinBalance);
}

void CurrencyManagerBlockPuzzle::Store() { Prefs::SetInt(kCoinBalanceKey, coinBalance); }

void CurrencyManagerBlockPuzzle::AddCoinBalance(int coinBalanceToIncrease) {
  // Saturates, so a very large gain stops at the int limit instead of wrapping.
  coinBalance = engine::mathf::AddSaturated(coinBalance, coinBalanceToIncrease);
  Store();
  OnCoinBalanceUpdated.Invoke(coinBalance);
}

bool CurrencyManagerBlockPuzzle::deductBalance(int coinBalanceToDeduct) {
  if (coinBalance < coinBalanceToDeduct) return false;
  coinBalance -= coinBalanceToDeduct;
  Store();
  OnCoinBalanceUpdated.Invoke(coinBalance);
  return true;
}

void CoinBalanceBlockPuzzle::OnEnable() {
  CurrencyManagerBlockPuzzle::OnCoinBalanceUpdated.AddListenerWhileEnabled(
      *this, [this](int balance) { StartRoutine(CountTo(balance)); });
  // Catches up with changes raised while the label was disabled.
  if (auto* currency = CurrencyManagerBlockPuzzle::Instance())
    StartRoutine(CountTo(currency->GetCoinBalance()));
}

engine::Routine CoinBalanceBlockPuzzle::CountTo(int target) {
  if (!txtCoinBalance) co_return;
  long long shown = ParseGrouped(txtCoinBalance->text);
  // Whole steps, rounded towards zero: 100 to 1100 moves by 20 a frame and reaches 1080 after 49
  // frames. From 100 to 130 the step is 0, and the last line makes the jump.
  long long step = (static_cast<long long>(target) - shown) / 50;
  for (int i = 1; i <= 49; ++i) {
    shown += step;
    // The label may have been destroyed while the routine waited for the next frame.
    if (!txtCoinBalance) co_return;
    txtCoinBalance->text = FormatGrouped(shown);
    co_await engine::EndOfFrame();
  }
  if (txtCoinBalance) txtCoinBalance->text = FormatGrouped(target);
}

}  // namespace blockpuzzle
