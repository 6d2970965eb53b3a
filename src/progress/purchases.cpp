/*
 * Applies earnings, payments and upgrades to the progress; the buy functions return the price but
 * take no money, which is left to pay().
 */
#include "progress/purchases.h"

namespace regolith {

void earnBrick(PlayerProgress& progress, float contractFactor) {
    progress.money += progress.incomePerBrick * contractFactor;
}

void pay(PlayerProgress& progress, float price) {
    progress.money -= price;
}

// The price moves before the step grows. From price 500 and step 500 it returns 500 and leaves
// 1000 and 1500; the next call returns 1000 and leaves 2500 and 2500.
float advance(PriceTrack& track) {
    const float paid = track.price;
    track.price += track.step;
    track.step += kPriceStepGrowth;
    track.level += 1;
    return paid;
}

float buyIncome(PlayerProgress& progress) {
    const float paid = advance(progress.income);
    progress.incomePerBrick += kIncomePerPurchase;
    return paid;
}

float buySpeed(PlayerProgress& progress, float speedStep) {
    progress.speeds.dig += speedStep;
    progress.speeds.carry += speedStep;
    return advance(progress.speed);
}

void advanceRent(PlayerProgress& progress) {
    advance(progress.rent);
}

}  // namespace regolith
