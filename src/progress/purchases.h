// The economy's rules as plain functions over the player's progress: what a dug brick earns, what
// a price takes, and how each upgrade moves its track. The price events that carry a payment to
// the score panel stay with the buttons, which raise them around these calls in their own order.
#pragma once

#include "progress/player_progress.h"

namespace regolith {

// Each purchase raises its price by the step, and the step by this, so the prices paid after a
// game scene starts rise by 500, 1500, 2500, ...
inline constexpr float kPriceStepGrowth = 1000;
inline constexpr float kIncomePerPurchase = 4;

// A dug brick pays the income per brick, times what the contracts finished before add to it.
void earnBrick(PlayerProgress& progress, float contractFactor = 1);
void pay(PlayerProgress& progress, float price);

// One step along the track: price += step, step += 1000, level += 1. Returns the price paid.
float advance(PriceTrack& track);

// The income upgrade: advances its track and adds 4 to the income per brick. Returns the price
// to pay; the new income is progress.incomePerBrick.
float buyIncome(PlayerProgress& progress);
// The speed upgrade: adds `speedStep` to both truck speeds and advances its track. Returns the
// price to pay.
float buySpeed(PlayerProgress& progress, float speedStep);
// A rented vehicle, once paid (the money is taken before the garage hears of it, the track
// moves after): advances the rent track.
void advanceRent(PlayerProgress& progress);

}  // namespace regolith
